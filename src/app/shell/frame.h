// The application's half of a frame: what runs before the drawing (results, timers) and
// after it (the drawing's actions, the demo step).
#pragma once
#include "app/actions.h"
#include "app/app.h"

// Applies the waiting worker results, then starts what the clock asks for: the live
// poll of the live pages and the dashboard's refresh.
void frame_begin(App& app, Instant now);

// Applies the actions the drawing returned, in order, then the demo step.
void frame_end(App& app, Actions& actions);
