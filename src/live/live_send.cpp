/*
 * Shows a progress text, clears the old error and starts the request; without a client it changes
 * nothing.
 */
#include "live/live_send.h"

#include "api/workers.h"
#include "reports/report_run.h"

void send_live_action(App& app, Json action) {
  if (!app.api) return;
  app.live_info = "Εκτέλεση…";
  app.live_error.clear();
  start_live_action(job_context(app), std::move(action));
}
