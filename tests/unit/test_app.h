// A bare App for tests: a working result channel, settings under a private folder.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/app.h"
#include "app/dispatch.h"
#include "app/reports/report_run.h"
#include "test_env.h"

// Gives a bare App the result channel build_app makes.
inline void give_result_channel(App& app) {
  auto [tx, rx] = make_channel<WorkerMessage>();
  app.result_sender = std::move(tx);
  app.result_receiver = std::move(rx);
}

// Waits (up to two minutes) for the report in flight and its page, taking over the
// results as the frames do; false when they never came.
inline bool finish_report_loading(App& app) {
  while (app.reports.report_loading) {
    auto m = app.result_receiver.recv_for(std::chrono::seconds(120));
    if (!m) return false;
    app.result_sender.send(std::move(*m));  // back in line for the frame's own handling
    poll_worker_results(app);
  }
  return settle_view_jobs(app.reports);
}

struct TestApp {
  std::filesystem::path dir;
  std::unique_ptr<App> app = std::make_unique<App>();
  TestApp() {
    static int n = 0;
    dir = std::filesystem::temp_directory_path() / ("orvanta_test_" + test_env::pid() + "_" + std::to_string(n++));
    std::filesystem::create_directories(dir);
    test_env::set("APPDATA", dir);
    give_result_channel(*app);
    app->reports.report_requested_at = Clock::now();
    app->live.live_snapshot_time = Clock::now();
    app->live.live_last_request = Clock::now() - std::chrono::seconds(60);
  }
  ~TestApp() {
    test_env::unset("APPDATA");
    std::filesystem::remove_all(dir);
  }
  App& operator*() { return *app; }
  App* operator->() { return app.get(); }
  void send(WorkerPayload p, std::uint64_t session) { app->result_sender.send(WorkerMessage{session, std::move(p)}); }
  void send(WorkerPayload p) { send(std::move(p), app->session.session); }
};

inline ApiError err(ApiErrorKind k, std::string text) { return ApiError{k, std::move(text)}; }
