// The call window's body.
#pragma once
#include "app/actions.h"
#include "app/app.h"
#include "app/call_detail/call_detail_state.h"

struct CallWindowFlags {
  bool play = false;
  bool stop = false;
  bool save = false;
  bool details = false;
};

void call_details_window_ui(CallDetailState& call, const std::optional<AudioPlayer>& player, bool recording_only,
                            CallWindowFlags& flags);

// The call window, while a call is open.
void call_window_ui(App& app, Actions& out);
