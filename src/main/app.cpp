/*
 * Builds the application record and keeps its single repaint deadline, which a request can only
 * move earlier, so callers in the same frame cannot delay one another.
 */
#include "main/app.h"

#include "main/demo.h"
#include "platform/platform.h"

std::unique_ptr<App> build_app() {
  auto app = std::make_unique<App>();
  auto [tx, rx] = make_channel<WorkerMessage>();
  app->result_sender = std::move(tx);
  app->result_receiver = std::move(rx);
  Date today = local_today();
  app->config = load_config();
  app->from = to_picker_date(add_days(today, -7));
  app->to = to_picker_date(today);
  Instant now = Clock::now();
  app->report_requested_at = now;
  app->live_updated_at = now;
  // Set 60 seconds back so that the first unforced poll passes its two-second wait at once.
  app->live_polled_at = now - std::chrono::seconds(60);
  if (auto folder = platform::env("ORVANTA_DEMO")) setup_demo(*app, *folder);
  return app;
}

void request_repaint_at(App& app, Instant at) {
  if (!app.ui.repaint_at || at < *app.ui.repaint_at) app.ui.repaint_at = at;
}

void request_repaint_after(App& app, double seconds) {
  request_repaint_at(app, Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)));
}
