// Opening the call window from a link, and the window's requests after each frame.
#include "app/actions.h"
#include "app/app.h"
#include "app/call_detail/recording.h"
#include "app/call_detail/recording_row.h"
#include "platform/platform.h"

namespace {
void save_recording(App& app) {
  if (!app.call.open_call || !app.call.open_call->recording) return;
  CallDetailState& call = *app.call.open_call;
  const KeptRecording& rec = *call.recording;
  auto path = platform::ask_for_file({true, recording_file_name(rec.name, call.id), {{"Ήχος", {"wav", "mp3"}}}});
  if (!path) return;
  std::string_view bytes;
  if (rec.bytes) bytes = {reinterpret_cast<const char*>(rec.bytes->data()), rec.bytes->size()};
  // Written beside the chosen file and renamed over it: a failed write leaves the old one whole.
  if (auto err = platform::replace_file(*path, bytes)) {
    // The window the save started from covers the report's error line: it says so too.
    app.reports.report_error = "Αποθήκευση: " + *err;
    call.error = call.save_error = app.reports.report_error;
  } else {
    app.status_line = "Αποθηκεύτηκε " + platform::utf8_of_path(*path);
    // The window no longer says an earlier save failed; any other error stays.
    if (!call.save_error.empty() && call.error == call.save_error) call.error.clear();
    call.save_error.clear();
  }
}

void apply_requests(App& app, const act::CallWindowRequests& r) {
  CallState& c = app.call;
  if (r.show_details && c.open_call) c.open_call->recording_only = false;
  if (r.play) request_recording(c, job_context(app));
  if (r.stop) c.recording_player.reset();
  if (r.save) save_recording(app);
  if (r.closed) {
    c.open_call.reset();
    c.recording_player.reset();
  }
}
}  // namespace

void apply_feature_action(App& app, CallAction& action) {
  std::visit(
      [&](auto& a) {
        using T = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<T, act::OpenCallLink>)
          open_call_link(app.call, job_context(app), a.link);
        else
          apply_requests(app, a);
      },
      action);
}
