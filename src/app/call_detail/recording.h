// Opening the call window from a link, and downloading the open call's recording.
#pragma once
#include <string>

#include "app/call_detail/call_detail_state.h"
#include "net/workers.h"

// A clicked link: "rec:{id}" opens the recording of a call, anything else the call.
struct CallLink {
  std::string call_id;
  bool recording = false;
};
CallLink parse_call_link(const std::string& link);

// Opens the call window for a clicked link and starts the call's detail request
// (nothing without a server client). The player of an earlier call stops.
void open_call_link(CallState& c, const JobContext& ctx, const std::string& link);

// With a server client and an open call window: marks the download and starts it.
void request_recording(CallState& c, const JobContext& ctx);
