/*
 * Starts the wizard with the app's current period, queue ids and default service level.
 */
#include "wizard/wizard.h"

#include "model/collectors.h"
#include "model/report_texts.h"

void open_report_wizard(App& app) {
  WizardState w;
  w.from = app.from;
  w.to = app.to;
  w.queues = collect_queue_ids(list(app.meta, "queues"));
  w.sl = read_default_service_level(app.meta);
  app.wizard = std::move(w);
}
