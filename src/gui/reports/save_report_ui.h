// The save-report window.
#pragma once
#include "app/actions.h"
#include "app/app.h"

// The name row: "Όνομα" and a field 320 wide.
void save_report_name_field(std::string& name);
// The window's body; true when the save is confirmed.
bool save_report_dialog_ui(ReportState& r, Page page);
// The window, while open.
void save_report_window_ui(App& app, Actions& out);
