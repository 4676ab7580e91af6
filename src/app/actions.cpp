#include "app/actions.h"

#include <type_traits>

#include "app/admin/admin.h"
#include "app/app.h"
#include "app/call_detail/recording.h"
#include "app/live/live.h"
#include "app/reports/report_run.h"
#include "app/reports/saved_reports.h"
#include "app/session/login.h"
#include "app/shell/navigation.h"
#include "app/wizard/wizard.h"
#include "platform/platform.h"

namespace {
void save_recording(App& app) {
  if (!app.call.call_detail || !app.call.call_detail->recording) return;
  const DownloadedFile& rec = *app.call.call_detail->recording;
  auto path = platform::save_file_dialog(rec.name, {{"Ήχος", {"wav", "mp3"}}});
  if (!path) return;
  std::string_view bytes(reinterpret_cast<const char*>(rec.bytes.data()), rec.bytes.size());
  if (auto err = platform::write_file(*path, bytes))
    app.reports.report_error = "Αποθήκευση: " + *err;
  else
    app.status_line = "Αποθηκεύτηκε " + path->string();
}
}  // namespace

void apply_action(App& app, Action& action) {
  std::visit(
      [&](auto& a) {
        using T = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<T, act::Connect>) {
          if (!app.session.connecting) connect(app);
        } else if constexpr (std::is_same_v<T, act::AcceptCertificate>) {
          accept_certificate(app, a.fingerprint);
        } else if constexpr (std::is_same_v<T, act::Logout>) {
          logout(app);
        } else if constexpr (std::is_same_v<T, act::ToggleNavGroup>) {
          toggle_nav_group(app.config, a.title);
        } else if constexpr (std::is_same_v<T, act::ChangePage>) {
          if (a.page != app.page) change_page(app, a.page);
        } else if constexpr (std::is_same_v<T, act::RunReport>) {
          run_report(app.reports, app.page, app.session.meta, job_context(app));
        } else if constexpr (std::is_same_v<T, act::RebuildView>) {
          rebuild_report_view(app.reports);
        } else if constexpr (std::is_same_v<T, act::OpenCallLink>) {
          open_call_link(app.call, job_context(app), a.link);
        } else if constexpr (std::is_same_v<T, act::SortTable>) {
          apply_header_click(app.reports, a.table, a.column);
        } else if constexpr (std::is_same_v<T, act::OpenWizard>) {
          open_report_wizard(app.wizard, app.reports.criteria, app.session.meta);
        } else if constexpr (std::is_same_v<T, act::FinishWizard>) {
          wizard_finished(app);
        } else if constexpr (std::is_same_v<T, act::SaveReport>) {
          save_report_confirmed(app);
        } else if constexpr (std::is_same_v<T, act::RequestRecording>) {
          request_recording(app.call, job_context(app));
        } else if constexpr (std::is_same_v<T, act::StopPlayback>) {
          app.call.player.reset();
        } else if constexpr (std::is_same_v<T, act::SaveRecording>) {
          save_recording(app);
        } else if constexpr (std::is_same_v<T, act::CloseCallWindow>) {
          app.call.call_detail.reset();
          app.call.player.reset();
        } else if constexpr (std::is_same_v<T, act::SendLiveAction>) {
          send_live_action(app.live, job_context(app), std::move(a.body));
        } else if constexpr (std::is_same_v<T, act::ReloadAdmin>) {
          load_resources(app.admin, job_context(app), page_resources(app.page));
        } else if constexpr (std::is_same_v<T, act::AdminWrite>) {
          post_and_reload(app.admin, job_context(app), std::move(a.path), std::move(a.body), std::move(a.reload));
        }
      },
      action);
}

void apply_actions(App& app, Actions& actions) {
  for (auto& a : actions) apply_action(app, a);
  actions.clear();
}
