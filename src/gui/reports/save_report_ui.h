// The save-report window.
#pragma once
#include "app/actions.h"
#include "app/app.h"

// The window's body; true when the save is confirmed.
bool save_report_dialog_ui(ReportState& r, Page page);
// The window, while open.
void save_report_window_ui(App& app, Actions& out);
