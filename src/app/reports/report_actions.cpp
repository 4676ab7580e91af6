/*
 * Carries out what a report page asked for by handing it to the report and toolbar functions, with
 * the page and the session's description as they are at that moment.
 */
#include "app/actions.h"
#include "app/app.h"
#include "app/reports/report_run.h"
#include "app/reports/saved_reports.h"
#include "app/reports/toolbar.h"

void apply_feature_action(App& app, ReportAction& action) {
  ReportState& r = app.reports;
  std::visit(
      [&](auto& a) {
        using T = std::decay_t<decltype(a)>;
        // A type added to ReportAction without a branch here still compiles and is silently
        // ignored.
        if constexpr (std::is_same_v<T, act::RunReport>) {
          run_report(r, app.page, app.session.meta, job_context(app));
        } else if constexpr (std::is_same_v<T, act::RebuildView>) {
          // Sends no request to the server: the view is made again from the loaded reply.
          update_report_view(r);
        } else if constexpr (std::is_same_v<T, act::SortTable>) {
          apply_header_click(r, a.table, a.column);
        } else if constexpr (std::is_same_v<T, act::SaveReport>) {
          save_report_confirmed(app);
        } else if constexpr (std::is_same_v<T, act::ApplySavedReport>) {
          apply_saved_report(r, app.page, app.session.meta, a.definition);
        } else if constexpr (std::is_same_v<T, act::DownloadPdf>) {
          download_pdf(r, app.page, app.session.meta, job_context(app));
        }
      },
      action);
}
