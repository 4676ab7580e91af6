/*
 * Starts a live poll; `force` skips only the two-second wait, not the tests for a running request
 * or a missing client.
 */
#include "live/live_poll.h"

#include "api/workers.h"
#include "reports/report_run.h"

void poll_live(App& app, bool force) {
  if (app.live_in_flight) return;
  Instant now = Clock::now();
  if (!force && now - app.live_polled_at < std::chrono::seconds(2)) return;
  if (!app.api) return;
  app.live_in_flight = true;
  app.live_polled_at = now;
  start_live_poll(job_context(app));
}
