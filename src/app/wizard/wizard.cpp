#include "app/wizard/wizard.h"

#include "app/admin/admin.h"
#include "app/app.h"
#include "app/reports/report_run.h"
#include "app/reports/saved_reports.h"
#include "app/wizard/wizard_steps.h"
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

bool wizard_back(WizardState& w) {
  if (w.step == WizardStep::Kind) return false;
  w.step = wizard_step_at(wizard_step_index(w.step) - 1);
  return true;
}

bool wizard_next(WizardState& w, const Json& meta) {
  if (w.step == kLastWizardStep || wizard_validation(w, meta)) return false;
  w.step = wizard_step_at(wizard_step_index(w.step) + 1);
  return true;
}

bool wizard_can_finish(const WizardState& w, const Json& meta) {
  return w.step == kLastWizardStep && !wizard_validation(w, meta);
}

void wizard_finished(App& app) {
  if (!app.wizard) return;
  // Closed from now on, whatever follows.
  WizardState w = std::move(*app.wizard);
  app.wizard.reset();
  ReportState& r = app.reports;
  const Json& meta = app.session.meta;
  r.save_name = trim_unicode(w.name);
  Json body = wizard_saved_report_body(w, meta, r.save_name);
  Json definition = body;  // the same values, and no "id"
  JobContext ctx = job_context(app);
  // Opened first, so the save's context is stamped with the page it opened: its answer
  // then names this page's definition. Only state changes here; the POST still starts
  // before the report.
  if (w.open_after_save) {
    apply_saved_report(r, app.page, meta, definition);
    r.applied_saved_id.reset();  // the answer to the save brings the new id
  }
  post_saved_report(r, app.admin, ctx, std::move(body),
                    saved_post_context(r, app.page, ctx.session, r.save_name, SavedPostSource::Wizard,
                                       w.open_after_save));
  if (w.open_after_save) run_report(r, app.page, meta, ctx);
}

void open_demo_wizard(std::optional<WizardState>& wizard, const ReportCriteria& c, const Json& meta, WizardStep step) {
  open_report_wizard(wizard, c, meta);
  WizardState& w = *wizard;
  w.step = step;
  w.name = "Γραμματεία – προηγούμενος μήνας";
}
