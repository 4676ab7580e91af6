// The frame and the screens of the shell.
#pragma once
#include "main/app.h"

// One frame: apply worker results, draw the login or the logged-in screen, demo step.
void run_frame(App& app);

void login_layout_ui(App& app);
void main_ui(App& app);

// Panels of the logged-in screen.
void top_bar_ui(App& app);
void nav_panel_ui(App& app);
void central_panel_ui(App& app);
