// The pieces of the live page: heading, toolbar, right-hand panel, the extensions grid,
// and the extension window's call actions with the hang-up confirmation.
#pragma once
#include <optional>
#include <string>
#include <utility>

#include "app/actions.h"
#include "app/app.h"
#include "app/live/live_state.h"

// The whole live page with its extension window.
void live_page_ui(App& app, Actions& out);

void live_header_ui(const Json& snapshot, double age, bool in_flight);
void live_toolbar_ui(LiveState& l, bool allowed);
// May return one action to post.
std::optional<Json> live_right_panel(const Json& snapshot, double age, bool allowed);
// The id of a clicked extension card, if any.
std::optional<std::string> extensions_grid_ui(bool only_in_call, const std::string& search, const Json& snapshot,
                                              double age, bool allowed);

struct CallActionResult {
  std::optional<Json> action;
  std::optional<std::pair<std::string, std::string>> hangup;  // question, channel
};
CallActionResult call_actions_ui(const Json& extension, double age, bool allowed, const std::string& ext_id,
                                 const std::string& my_ext, std::string& transfer_target);
// The confirmation's body; returns the hang-up action on "Ναι, κλείσιμο". Both buttons
// clear `open`.
std::optional<Json> confirm_window_closure(const std::string& question, const std::string& channel, bool& open);

