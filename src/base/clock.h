// The interface's clock: a steady one, so timers survive changes of the wall clock.
#pragma once
#include <chrono>

using Clock = std::chrono::steady_clock;
using Instant = Clock::time_point;
