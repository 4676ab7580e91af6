// The live page: header, toolbar, the error and result lines, the extensions grid with
// the right panel, and over them the extension window with the hang-up confirmation.
#pragma once
#include <optional>
#include <string>

#include "app/actions.h"
#include "app/app.h"

void live_page_ui(App& app, Actions& out);

void live_header_ui(const Json& snapshot, double age, bool in_flight);
// Edits the search, the filter and the own extension in place; true when the own
// extension changed this frame.
bool live_toolbar_ui(Config& config, bool& only_in_call, std::string& search, bool can_act);
// The right panel's scroll area; a pause/resume click fills `action`.
void live_right_panel(const Json& snapshot, double age, bool can_act, std::optional<LiveCallAction>& action);
