#include "app/actions.h"
#include "app/app.h"
#include "app/call_detail/recording.h"
#include "platform/platform.h"

namespace {
void save_recording(App& app) {
  if (!app.call.call_detail || !app.call.call_detail->recording) return;
  const DownloadedFile& rec = *app.call.call_detail->recording;
  auto path = platform::ask_for_file({true, rec.name, {{"Ήχος", {"wav", "mp3"}}}});
  if (!path) return;
  std::string_view bytes(reinterpret_cast<const char*>(rec.bytes.data()), rec.bytes.size());
  if (auto err = platform::write_file(*path, bytes))
    app.reports.report_error = "Αποθήκευση: " + *err;
  else
    app.status_line = "Αποθηκεύτηκε " + path->string();
}
}  // namespace

void apply_feature_action(App& app, CallAction& action) {
  std::visit(
      [&](auto& a) {
        using T = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<T, act::OpenCallLink>) {
          open_call_link(app.call, job_context(app), a.link);
        } else if constexpr (std::is_same_v<T, act::RequestRecording>) {
          request_recording(app.call, job_context(app));
        } else if constexpr (std::is_same_v<T, act::StopPlayback>) {
          app.call.player.reset();
        } else if constexpr (std::is_same_v<T, act::SaveRecording>) {
          save_recording(app);
        } else if constexpr (std::is_same_v<T, act::CloseCallWindow>) {
          app.call.call_detail.reset();
          app.call.player.reset();
        }
      },
      action);
}
