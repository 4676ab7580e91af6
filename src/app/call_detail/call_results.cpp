// Results of call-detail requests and recording downloads: applied only while the call
// they were asked for is the open one (byte comparison of the ids), else dropped.
#include "app/call_detail/call_detail_tables.h"
#include "app/call_detail/play_audio.h"
#include "app/call_detail/recording.h"
#include "app/dispatch.h"

namespace {
CallDetailState* open_call_for(CallState& c, const std::string& id) {
  return c.open_call && c.open_call->id == id ? &*c.open_call : nullptr;
}
}  // namespace

void apply_call_detail_done(App& app, CallDetailDone& m) {
  CallDetailState* call = open_call_for(app.call, m.call_id);
  if (!call) return;
  // A refused request is shown like any other failure; it does not end the session.
  if (!m.result) {
    call->error = api_error_text(m.result.error());
    return;
  }
  Json& reply = m.result.value();
  call->tables = build_call_detail(reply);
  call->reply = std::move(reply);
  if (call->play_after_load && flag(member(*call->reply, "recording"), "available")) {
    call->play_after_load = false;
    request_recording(app.call, job_context(app));
  }
}

void apply_recording_done(App& app, RecordingDone& m) {
  CallDetailState* call = open_call_for(app.call, m.call_id);
  if (!call) return;
  call->recording_loading = false;
  if (!m.result) {
    call->error = api_error_text(m.result.error());
    return;
  }
  DownloadedFile& file = m.result.value();
  // Moved, not copied: the kept file and every player share these bytes.
  call->recording = KeptRecording{std::move(file.name),
                                  std::make_shared<const std::vector<unsigned char>>(std::move(file.bytes))};
  // The previous recording stops and gives its output back before the new one opens its
  // own: some outputs take one sound at a time.
  app.call.recording_player.reset();
  auto played = play_audio_shared(call->recording->bytes, m.call_id);
  if (auto* player = std::get_if<AudioPlayer>(&played))
    app.call.recording_player = std::move(*player);
  else
    call->error = "Αναπαραγωγή: " + std::get<std::string>(played);
}
