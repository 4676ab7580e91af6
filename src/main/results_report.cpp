// Results of report runs, PDF downloads, mail jobs, call details and recordings.
#include "api/file_names.h"
#include "app/export/report_mail.h"
#include "call_detail/call_detail_state.h"
#include "call_detail/recording.h"
#include "main/dispatch.h"
#include "platform/platform.h"
#include "reports/report_run.h"

namespace {
// False when no call window is open, which lets late results for a closed or replaced call be
// dropped.
bool is_open_call(const App& app, const std::string& id) { return app.call_detail && app.call_detail->call_id == id; }
}  // namespace

void apply_report_done(App& app, ReportDone& m) {
  if (m.generation != app.generation) return;  // a newer request is in flight
  // Reached only by the latest request; an outdated result returns above and leaves the loading
  // mark for the newer one.
  app.report_loading = false;
  if (!m.result) {
    show_or_expire(app, m.result.error(), app.report_error);
    return;
  }
  app.status_line = "Ενημέρωση " + local_time_of_day();
  std::string label = period_label(app);
  // The page comes from the request, not from app.page, since the user may have moved on
  // meanwhile. The view is rebuilt afterwards because it is derived from this report.
  app.loaded_report = LoadedReport{std::move(m.result.value()), m.page, std::move(label)};
  rebuild_report_view(app);
}

void apply_pdf_done(App& app, PdfDone& m) {
  app.pdf_loading = false;
  if (!m.result) {
    app.report_error = api_error_text(m.result.error());
    return;
  }
  DownloadedFile& file = m.result.value();
  // The name arrives with the download, so it goes through safe_base_name before it is offered in
  // the dialog.
  auto path = platform::save_file_dialog(safe_base_name(file.name), {{"PDF", {"pdf"}}});
  if (!path) return;
  std::string_view bytes(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
  if (auto err = platform::write_file(*path, bytes)) {
    app.report_error = "Αποθήκευση: " + *err;
    return;
  }
  // Opened only once the write has succeeded.
  platform::open_with_default_program(*path);
  app.status_line = "Αποθηκεύτηκε " + path->string();
}

// Forwards to the overload that takes the three fields by reference; the argument list selects it,
// so this is no recursion.
void apply_mail_done(App& app, MailDone& m) { apply_mail_done(m, app.mail_busy, app.report_error, app.status_line); }

void apply_call_detail_done(App& app, CallDetailDone& m) {
  if (!is_open_call(app, m.call_id)) return;
  CallDetailState& call = *app.call_detail;
  if (!m.result) {
    call.error = api_error_text(m.result.error());
    return;
  }
  Json& reply = m.result.value();
  call.tables = build_call_detail(reply);
  bool available = false;
  // Read while the reply is still intact; the next line moves it away. The tables above are built
  // first for the same reason.
  if (call.play_after_load) available = flag(member(reply, "recording"), "available");
  call.reply = std::move(reply);
  if (available) {
    // Cleared before the request, so one wish to play starts one download.
    call.play_after_load = false;
    request_recording(app);
  }
}

void apply_recording_done(App& app, RecordingDone& m) {
  if (!is_open_call(app, m.call_id)) return;
  CallDetailState& call = *app.call_detail;
  call.recording_loading = false;
  if (!m.result) {
    call.error = api_error_text(m.result.error());
    return;
  }
  // Stored before playback is tried, so a recording that cannot be played can still be saved from
  // the call window.
  call.recording = std::move(m.result.value());
  auto played = play_audio_bytes(call.recording->bytes, call.call_id);
  // The result holds either a player or an error text. The player moves into app, which keeps it
  // alive after this function returns.
  if (auto* player = std::get_if<AudioPlayer>(&played))
    app.player = std::move(*player);
  else
    call.error = "Αναπαραγωγή: " + std::get<std::string>(played);
}
