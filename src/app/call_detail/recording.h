// Opening the call window from a link, and downloading the open call's recording.
#pragma once
#include <string>

#include "app/call_detail/call_detail_state.h"
#include "net/workers.h"

// The error line of a window opened for a link without a call id: nothing is asked.
inline constexpr const char* kNoCallIdText = "Ο σύνδεσμος δεν έχει κωδικό κλήσης";

// A clicked link: "rec:{id}" opens the recording of a call, anything else the call.
struct CallLink {
  std::string id;
  bool recording = false;
};
CallLink parse_call_link(const std::string& link);

// Opens the call window for a clicked link and starts the call's detail request; nothing
// without a server client. The player of an earlier call stops. An empty id opens the
// window with an error line and asks the server nothing.
void open_call_link(CallState& c, const JobContext& ctx, const std::string& link);

// The window of the demo mode: a stored reply, its tables, nothing requested.
void open_call_with_reply(CallState& c, std::string id, Json reply);

// With a server client and an open call window: marks the download and starts it (an
// empty id gets the error line instead). Every call downloads the file again.
void request_recording(CallState& c, const JobContext& ctx);
