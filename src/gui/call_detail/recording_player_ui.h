// The recording row of the call window.
#pragma once
#include <optional>

#include "app/call_detail/call_detail_state.h"
#include "app/call_detail/call_actions.h"
#include "app/shell/ui_requests.h"

// One horizontal row after the reply arrived. Pause, resume and seeking act on the player
// at once; play, stop and save are requests of the window.
void recording_player_ui(const Json& reply, std::optional<AudioPlayer>& player, const CallDetailState& call,
                         act::CallWindowRequests& req, UiRequests& ui);
