// The frame and the screens of the shell.
#pragma once
#include "app/actions.h"
#include "app/app.h"

// One frame: results and timers, the login or the logged-in screen, then the actions the
// drawing returned and the demo step.
void run_frame(App& app);

void login_layout_ui(App& app, Actions& out);
void main_ui(App& app, Actions& out);

// Panels of the logged-in screen.
void top_bar_ui(App& app, Actions& out);
void nav_panel_ui(App& app, Actions& out);
void central_panel_ui(App& app, Actions& out);
