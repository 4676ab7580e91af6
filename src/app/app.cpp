/*
 * Assembles the application record at start-up and picks out of it what a worker needs: the API
 * client, the sending end of the channel, the waker and the session.
 */
#include "app/app.h"

#include "app/shell/demo.h"
#include "platform/platform.h"

std::unique_ptr<App> build_app() {
  auto app = std::make_unique<App>();
  auto [tx, rx] = make_channel<WorkerMessage>();
  app->result_sender = std::move(tx);
  app->result_receiver = std::move(rx);
  app->reports.view_jobs.set_waker(app->waker);
  ConfigLoad loaded = load_config_keeping_unreadable();
  app->config = std::move(loaded.config);
  if (loaded.kept_as) {
    // u8string gives UTF-8 whatever the platform's narrow encoding, so its bytes join the message
    // unchanged.
    const std::u8string name = loaded.kept_as->filename().u8string();
    app->status_line = "Το αρχείο ρυθμίσεων δεν διαβάστηκε· φυλάχτηκε ως " + std::string(name.begin(), name.end()) +
                       " και ισχύουν οι προεπιλογές.";
  }
  Date today = local_today();
  app->reports.criteria.from = to_picker_date(add_days(today, -7));
  app->reports.criteria.to = to_picker_date(today);
  Instant now = Clock::now();
  app->reports.report_requested_at = now;
  app->live.live_snapshot_time = now;
  app->live.live_last_request = now - std::chrono::seconds(60);
  // Last, so that the demo set-up receives a record whose settings, dates and clocks are already
  // filled.
  if (auto folder = platform::env("ORVANTA_DEMO")) setup_demo(*app, *folder);
  return app;
}

JobContext job_context(const App& app) {
  return JobContext{app.session.api, app.result_sender, app.waker, app.session.session};
}

