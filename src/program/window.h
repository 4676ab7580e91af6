// The native window and its loop; returns the process exit status.
#pragma once

#include <chrono>

// `start`: when the program started (for the start-up figures of the demo mode).
int run_window(std::chrono::steady_clock::time_point start);
