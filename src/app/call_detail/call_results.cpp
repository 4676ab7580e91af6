// Results of call-detail requests and recording downloads: applied only for the open call.
#include "app/call_detail/recording.h"
#include "app/dispatch.h"

namespace {
bool is_open_call(const CallState& c, const std::string& id) { return c.call_detail && c.call_detail->call_id == id; }
}  // namespace

void apply_call_detail_done(App& app, CallDetailDone& m) {
  if (!is_open_call(app.call, m.call_id)) return;
  CallDetailState& call = *app.call.call_detail;
  if (!m.result) {
    call.error = api_error_text(m.result.error());
    return;
  }
  Json& reply = m.result.value();
  call.tables = build_call_detail(reply);
  bool available = false;
  if (call.play_after_load) available = flag(member(reply, "recording"), "available");
  call.reply = std::move(reply);
  if (available) {
    call.play_after_load = false;
    request_recording(app.call, job_context(app));
  }
}

void apply_recording_done(App& app, RecordingDone& m) {
  if (!is_open_call(app.call, m.call_id)) return;
  CallDetailState& call = *app.call.call_detail;
  call.recording_loading = false;
  if (!m.result) {
    call.error = api_error_text(m.result.error());
    return;
  }
  call.recording = std::move(m.result.value());
  auto played = play_audio_bytes(call.recording->bytes, call.call_id);
  if (auto* player = std::get_if<AudioPlayer>(&played))
    app.call.player = std::move(*player);
  else
    call.error = "Αναπαραγωγή: " + std::get<std::string>(played);
}
