// The live snapshot, its polling, and the live page's own fields.
#pragma once
#include <optional>
#include <string>

#include "base/clock.h"
#include "base/json_read.h"

// A hang-up waiting for the user's confirmation.
struct PendingHangup {
  std::string channel;  // the channel to hang up
  std::string label;    // the question of the confirmation window
  bool operator==(const PendingHangup&) const = default;
};

struct LiveState {
  Json live_snapshot;  // the last successful reply of GET /live; null before the first
  Instant live_snapshot_time{};
  Instant live_last_request{};  // when the last poll was started
  bool live_in_flight = false;
  std::string live_error;         // the last poll's failure; the next successful poll clears it
  std::string live_action_error;  // the last call action's failure; kept until the next action is sent
  std::string live_info;
  std::string live_search;
  bool live_only_in_call = false;
  std::string transfer_target;  // shared by every call of the extension window, never cleared
  std::optional<std::string> selected_extension;
  std::optional<PendingHangup> pending_hangup;
};
