// The call window: its two forms, the body and its requests after each frame.
#pragma once
#include "app/actions.h"
#include "app/app.h"

// While a call is open.
void call_window_ui(App& app, Actions& out);
