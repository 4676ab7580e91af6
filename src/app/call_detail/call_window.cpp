/*
 * Picks the window's form from one flag and derives waiting from the call's state, storing
 * nothing.
 */
#include "app/call_detail/call_window.h"

CallWindowForm call_window_form(bool recording_only) {
  if (recording_only) return {"Ηχογράφηση", false, 0, 0, 300, 110};
  return {"Λεπτομέρειες κλήσης", true, 900, 560, 280, 90};
}

bool waiting_for_reply(const CallDetailState& call) { return !call.reply && call.error.empty(); }
