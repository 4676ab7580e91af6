// The live snapshot, its polling, and the live page's own fields.
#pragma once
#include <optional>
#include <string>
#include <utility>

#include "base/clock.h"
#include "base/json_read.h"

struct LiveState {
  Json live;  // the last live reply; null before the first
  Instant live_updated_at{};
  Instant live_polled_at{};
  bool live_in_flight = false;
  std::string live_error;
  std::string live_info;
  std::string live_search;
  bool only_in_call = false;
  std::string transfer_target;
  std::optional<std::string> selected_extension;
  std::optional<std::pair<std::string, std::string>> pending_hangup;  // question, channel
};
