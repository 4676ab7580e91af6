// What the drawing asks for: typed actions collected during a frame and applied after it,
// in the order they were pushed. Drawing never starts work in the middle of a widget.
// Each feature declares its own actions (app/<feature>/*_actions.h) and applies them in
// its own apply_*_action; this file only joins them.
#pragma once
#include <variant>
#include <vector>

#include "app/admin/admin_actions.h"
#include "app/call_detail/call_actions.h"
#include "app/export/export_actions.h"
#include "app/live/live_actions.h"
#include "app/reports/report_actions.h"
#include "app/session/session_actions.h"
#include "app/shell/shell_actions.h"
#include "app/wallboard/wallboard_actions.h"
#include "app/wizard/wizard_actions.h"

struct App;

using Action = std::variant<ShellAction, SessionAction, ReportAction, WizardAction, ExportAction, CallAction, LiveAction,
                            WallboardAction, AdminAction>;
using Actions = std::vector<Action>;

// One overload per feature, each in its feature's *_actions.cpp.
void apply_feature_action(App& app, ShellAction& a);
void apply_feature_action(App& app, SessionAction& a);
void apply_feature_action(App& app, ReportAction& a);
void apply_feature_action(App& app, WizardAction& a);
void apply_feature_action(App& app, CallAction& a);
void apply_feature_action(App& app, LiveAction& a);
void apply_feature_action(App& app, WallboardAction& a);
void apply_feature_action(App& app, AdminAction& a);
void apply_feature_action(App& app, ExportAction& a);

void apply_action(App& app, Action& action);
// Applies and empties the list.
void apply_actions(App& app, Actions& actions);
