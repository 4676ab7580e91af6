// libFuzzer target: a demo folder and the demo switches. The input is parts separated by
// the byte 0x01: first the switches, "|"-separated in this order: page, ring-group view,
// form, tab, wizard step, call detail id, closed navigation groups, scroll, full screen,
// login (an empty field leaves its variable unset); then the files meta, live, the page's
// report, admin_saved, admin_schedules, admin_templates, admin_sendlog, admin_shifts,
// admin_users, admin_activity, admin_settings and detail (a missing part: no file). The
// folder is written afresh and the demo mode set up from it, as the program starts.
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "app/dispatch.h"
#include "app/reports/report_run.h"
#include "app/shell/demo.h"
#include "base/detached_thread.h"
#include "model/pages.h"

namespace {
namespace fs = std::filesystem;

const char* const kSwitches[] = {"ORVANTA_PAGE",      "ORVANTA_RGPAGE", "ORVANTA_FORM",      "ORVANTA_TAB",
                                 "ORVANTA_WIZARD",    "ORVANTA_DETAIL", "ORVANTA_NAVCLOSED", "ORVANTA_SCROLL",
                                 "ORVANTA_FULLSCREEN", "ORVANTA_LOGIN"};
const char* const kFiles[] = {"meta",           "live",        "",            "admin_saved",    "admin_schedules",
                              "admin_templates", "admin_sendlog", "admin_shifts", "admin_users", "admin_activity",
                              "admin_settings",  "detail"};

std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  for (;;) {
    auto at = s.find(sep);
    parts.push_back(s.substr(0, at));
    if (at == std::string_view::npos) return parts;
    s.remove_prefix(at + 1);
  }
}

// One folder per run, removed when the fuzzer exits (the path is never destroyed, so the
// handler can still read it).
const fs::path& folder() {
  static const fs::path* f = [] {
    auto* p = new fs::path(fs::temp_directory_path() / ("orvanta-demo-fuzz-" + std::to_string(::getpid())));
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(folder(), ec);
    });
    return p;
  }();
  return *f;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> parts = split(input, '\x01');
  std::vector<std::string_view> switches = split(parts[0], '|');
  for (std::size_t i = 0; i < std::size(kSwitches); ++i) {
    std::string value = i < switches.size() ? std::string(switches[i]) : std::string();
    if (value.empty() || value.find('\0') != std::string::npos)
      ::unsetenv(kSwitches[i]);
    else
      ::setenv(kSwitches[i], value.c_str(), 1);
  }
  ::unsetenv("ORVANTA_SHOT");

  std::error_code ec;
  fs::remove_all(folder(), ec);
  fs::create_directories(folder(), ec);
  const char* page = std::getenv("ORVANTA_PAGE");
  const char* rg = std::getenv("ORVANTA_RGPAGE");
  Page p = demo_page(page ? std::optional<std::string_view>(page) : std::nullopt,
                     rg ? std::optional<std::string_view>(rg) : std::nullopt);
  auto report_key = page_report_key(p);
  for (std::size_t i = 0; i + 1 < parts.size() && i < std::size(kFiles); ++i) {
    std::string name = kFiles[i][0] ? kFiles[i] : std::string(report_key.value_or("none"));
    std::ofstream(folder() / (name + ".json"), std::ios::binary) << parts[i + 1];
  }

  auto app = std::make_unique<App>();
  auto [tx, rx] = make_channel<WorkerMessage>();
  app->result_sender = std::move(tx);
  app->result_receiver = std::move(rx);
  setup_demo(*app, folder().string());
  // The page's reply loads on a worker: its result is taken over as the frames do.
  while (app->reports.report_loading) {
    auto m = app->result_receiver.recv_for(std::chrono::seconds(60));
    if (!m) break;
    app->result_sender.send(std::move(*m));
    poll_worker_results(*app);
  }
  settle_view_jobs(app->reports);
  for (int frame = 0; frame < 14; ++frame) demo_frame_step(*app);
  const bool odd = app->reports.view && app->reports.view->size() == SIZE_MAX;
  // The pages let go of here, and the view worker's own, are freed on threads of their own:
  // they must be gone before the next input, or the leak checks count them.
  app.reset();
  if (!wait_for_detached_jobs(std::chrono::seconds(60))) std::abort();
  return odd ? 1 : 0;
}
