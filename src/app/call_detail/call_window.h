// The call window without drawing: its two forms and what its body shows.
#pragma once
#include "app/call_detail/call_detail_state.h"

// The window's identity follows its title, so each form keeps its own size and place and
// leaving the recording-only form opens the full window afresh.
struct CallWindowForm {
  const char* title;
  bool resizable;      // the full window; the recording-only one is sized to its contents
  float width, height;  // first use; 0 × 0: sized to the contents
  float x, y;           // first use, from the work area's corner: clear of the navigation
                        // panel and of the other floating windows' first places
};
CallWindowForm call_window_form(bool recording_only);

// The spinner turns only while the detail request runs: before its reply and without an
// error (a failed request and an empty id leave the error line alone).
bool waiting_for_reply(const CallDetailState& call);
