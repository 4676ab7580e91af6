#include "app/call_detail/recording.h"

CallLink parse_call_link(const std::string& link) {
  if (link.rfind("rec:", 0) == 0) return {link.substr(4), true};
  return {link, false};
}

void open_call_link(CallState& c, const JobContext& ctx, const std::string& link) {
  if (!ctx.api) return;
  c.player.reset();
  CallLink l = parse_call_link(link);
  CallDetailState st;
  st.call_id = l.call_id;
  st.play_after_load = l.recording;
  st.recording_only = l.recording;
  c.call_detail = std::move(st);
  start_call_details(ctx, l.call_id);
}

void request_recording(CallState& c, const JobContext& ctx) {
  if (!ctx.api || !c.call_detail) return;
  c.call_detail->recording_loading = true;
  start_recording_download(ctx, c.call_detail->call_id);
}
