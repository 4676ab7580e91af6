/*
 * Opening a call drops the old player and replaces the whole call state, so nothing of the earlier
 * call carries over. Requests only start here; their results arrive later and are matched by call
 * id.
 */
#include "app/call_detail/recording.h"

#include "app/call_detail/call_detail_tables.h"

CallLink parse_call_link(const std::string& link) {
  // "rec:123" gives the id "123", and "rec:" alone an empty id.
  if (link.rfind("rec:", 0) == 0) return {link.substr(4), true};
  return {link, false};
}

void open_call_link(CallState& c, const JobContext& ctx, const std::string& link) {
  if (!ctx.api) return;
  c.recording_player.reset();
  CallLink l = parse_call_link(link);
  CallDetailState st;
  st.id = l.id;
  // The download waits for the detail reply, which tells whether a recording is available.
  st.play_after_load = l.recording;
  st.recording_only = l.recording;
  // "/call/" alone would name another resource: an empty id is never sent.
  if (st.id.empty()) st.error = kNoCallIdText;
  c.open_call = std::move(st);
  if (!l.id.empty()) start_call_details(ctx, l.id);
}

void open_call_with_reply(CallState& c, std::string id, Json reply) {
  c.recording_player.reset();
  CallDetailState st;
  st.id = std::move(id);
  // The tables are built before the reply is moved away.
  st.tables = build_call_detail(reply);
  st.reply = std::move(reply);
  c.open_call = std::move(st);
}

void request_recording(CallState& c, const JobContext& ctx) {
  if (!ctx.api || !c.open_call) return;
  CallDetailState& call = *c.open_call;
  if (call.id.empty()) {
    call.error = kNoCallIdText;
    return;
  }
  call.recording_loading = true;
  start_recording_download(ctx, call.id);
}
