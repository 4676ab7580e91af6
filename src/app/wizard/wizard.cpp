#include "app/wizard/wizard.h"

#include "app/admin/admin.h"
#include "app/app.h"
#include "app/reports/report_run.h"
#include "app/reports/saved_reports.h"
#include "model/collectors.h"
#include "model/format.h"
#include "model/report_texts.h"

void open_report_wizard(std::optional<WizardState>& wizard, const ReportCriteria& c, const Json& meta) {
  WizardState w;
  w.from = c.from;
  w.to = c.to;
  w.queues = collect_queue_ids(list(meta, "queues"));
  w.sl = read_default_service_level(meta);
  wizard = std::move(w);
}

void wizard_finished(App& app) {
  if (!app.wizard) return;
  WizardState w = std::move(*app.wizard);
  app.wizard.reset();
  ReportState& r = app.reports;
  r.save_name = trim_unicode(w.name);
  Json body = wizard_saved_report_body(w, app.session.meta, r.save_name);
  Json definition = body;  // the same values, and no "id"
  JobContext ctx = job_context(app);
  post_and_reload(app.admin, ctx, "/saved", std::move(body), {"saved"});
  if (w.open_after_save) {
    apply_saved_report(r, app.page, app.session.meta, definition);
    r.applied_saved_id.reset();  // the reply to the save brings the new id
    run_report(r, app.page, app.session.meta, ctx);
  }
}
