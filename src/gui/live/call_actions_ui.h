// The body of the extension window (one line per call, and for a user who may act the
// hang-up, transfer and listen rows), and the hang-up confirmation.
#pragma once
#include <optional>
#include <string>

#include "app/live/action_bodies.h"
#include "app/live/extension_window.h"
#include "app/live/live_state.h"
#include "base/json_read.h"

// What the two windows give the page in one frame.
struct WindowSlots {
  std::optional<PendingHangup> hangup;
  std::optional<LiveCallAction> action;
};

void call_actions_ui(const std::vector<CallRow>& rows, bool can_act, const std::string& number,
                     const std::string& my_ext, std::string& transfer_target, WindowSlots& slots);
void hangup_action_row(const CallRow& row, WindowSlots& slots);
void transfer_action_row(const CallRow& row, std::string& transfer_target, WindowSlots& slots);
void spy_action_row(const std::string& number, const std::string& my_ext, WindowSlots& slots);

// The confirmation's body: the question, then its buttons. Both buttons clear `open`.
void confirm_window_closure(const PendingHangup& pending, std::optional<LiveCallAction>& action, bool& open);
void hangup_confirm_ui(const std::string& channel, std::optional<LiveCallAction>& action, bool& open);
