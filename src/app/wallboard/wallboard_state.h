// The wallboard's own state: full screen, and the chime's memory of who was waiting.
#pragma once
#include <optional>
#include <string>
#include <unordered_set>

#include "app/call_detail/call_detail_state.h"

struct WallboardState {
  bool fullscreen = false;
  // Keys of the callers waiting in the last successful live reply; absent until the first.
  std::optional<std::unordered_set<std::string>> waiting_keys;
  std::optional<AudioPlayer> chime_player;
};
