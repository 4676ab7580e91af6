#include "app/shell/demo.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/admin/admin.h"
#include "app/admin/admin_resources.h"
#include "model/collectors.h"
#include "platform/platform.h"
#include "app/call_detail/recording.h"
#include "app/reports/report_run.h"
#include "app/wizard/wizard.h"

Page demo_page(std::optional<std::string_view> page, std::optional<std::string_view> rg_page) {
  if (!page) return Page::Dashboard;
  // Report keys first (the first page with that key; ORVANTA_RGPAGE picks a ring-group
  // view), then the names of the other pages.
  for (const auto& info : all_pages())
    if (!info.report_key.empty() && info.report_key == *page) {
      if (info.ring_group && rg_page)
        for (const auto& v : all_pages())
          if (v.report_key == info.report_key && !v.view.empty() && v.view == *rg_page) return v.page;
      return info.page;
    }
  for (const auto& info : all_pages())
    if (info.report_key.empty() && info.name == *page) return info.page;
  return Page::Dashboard;
}

Json load_demo_json(std::string_view folder, std::string_view name) {
  std::ifstream in(platform::path_from_utf8(folder) / (std::string(name) + ".json"), std::ios::binary);
  if (!in) return Json();
  std::ostringstream buf;
  buf << in.rdbuf();
  return parse_json_or_null(buf.str());
}

CompactJson load_demo_reply(std::string_view folder, std::string_view name) {
  std::ifstream in(platform::path_from_utf8(folder) / (std::string(name) + ".json"), std::ios::binary);
  if (!in) return CompactJson();
  std::ostringstream buf;
  buf << in.rdbuf();
  return compact_json_or_null(buf.str());
}

std::optional<std::uint64_t> parse_demo_uint(std::string_view s) {
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  for (char c : s)
    if (c < '0' || c > '9') return std::nullopt;
  std::uint64_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

float parse_demo_float(std::string_view s) {
  std::string text(s);
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return 0.0f;
  char* end = nullptr;
  float v = std::strtof(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return 0.0f;
  return v;
}

void start_demo_report(App& app, const std::string& folder) {
  ReportState& r = app.reports;
  r.generation += 1;
  r.report_loading = true;
  r.run = ReportRun{app.page, period_label(r.criteria), report_params(r, app.page, app.session.meta), true};
  // Read, parsed and built on a worker, as a server's reply is: a big file would hold
  // back the first frame.
  auto load = [folder, key = std::string(*page_report_key(app.page)), generation = r.generation,
               prepare = report_preparer(r, app.page)]() -> WorkerPayload {
    ReportDone done{load_demo_reply(folder, key), generation};
    try {
      done.prepared = prepare(done.result.value());
    } catch (...) {
      done.prepared.reset();  // built again when it is applied
    }
    return done;
  };
  start_worker(
      job_context(app), [load](const JobContext&) { return load(); }, [load](ApiError) { return load(); }, false);
}

void setup_demo(App& app, const std::string& folder) {
  Json& meta = app.session.meta;
  ReportState& r = app.reports;
  meta = load_demo_json(folder, "meta");
  if (meta.is_object()) {
    if (member(meta, "queues").is_array()) r.criteria.queues = collect_queue_ids(member(meta, "queues"));
    if (member(meta, "agents").is_array()) r.criteria.agents = collect_agent_ids(member(meta, "agents"));
  }
  auto page_env = platform::env("ORVANTA_PAGE");
  auto rg_env = platform::env("ORVANTA_RGPAGE");
  app.page = demo_page(page_env ? std::optional<std::string_view>(*page_env) : std::nullopt,
                       rg_env ? std::optional<std::string_view>(*rg_env) : std::nullopt);
  r.criteria.period = PERIOD_LAST_WEEK;
  app.session.display_name = "Δοκιμή";
  app.session.logged_in = !platform::env("ORVANTA_LOGIN").has_value();
  r.report_requested_at = Clock::now() + std::chrono::seconds(100000);

  if (is_live_page(app.page)) {
    app.live.live_snapshot = load_demo_json(folder, "live");
    app.live.live_snapshot_time = Clock::now();
    // A description that is neither an object nor null cannot carry "me": start afresh.
    if (!meta.is_object()) meta = Json::object();
    meta["me"] = Json{{"can_act", true}};
    app.config.my_ext = "102";
    // The screenshot test of the wallboard's full-screen mode starts in it.
    if (auto full = platform::env("ORVANTA_FULLSCREEN")) app.wallboard.fullscreen = *full == "1";
  } else if (is_report_page(app.page)) {
    start_demo_report(app, folder);
  }

  for (const auto& info : all_admin_resources()) {
    Json v = load_demo_json(folder, "admin_" + std::string(info.name));
    if (!v.is_null()) app.admin.admin_resources[info.resource] = std::move(v);
  }
  if (auto form = platform::env("ORVANTA_FORM")) demo_open_form(app.admin, *form);
  if (auto tab = platform::env("ORVANTA_TAB"))
    if (auto n = parse_demo_uint(*tab)) app.admin.admin_tab = *n;
  if (auto closed = platform::env("ORVANTA_NAVCLOSED")) {
    app.config.nav_closed.clear();
    std::string_view rest(*closed);
    while (true) {
      auto comma = rest.find(',');
      app.config.nav_closed.emplace_back(rest.substr(0, comma));
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  }
  if (auto wiz = platform::env("ORVANTA_WIZARD"))
    if (auto step = parse_demo_uint(*wiz))  // a number beyond the last step shows the last
      open_demo_wizard(app.wizard, r.criteria, meta, wizard_step_at(static_cast<std::size_t>(*step)));
  if (auto call = platform::env("ORVANTA_DETAIL")) open_call_with_reply(app.call, *call, load_demo_json(folder, "detail"));
  DemoState d;
  d.demo_shot = platform::env("ORVANTA_SHOT");
  app.ui.screenshot_run = d.demo_shot.has_value();
  if (auto scroll = platform::env("ORVANTA_SCROLL")) d.demo_scroll = parse_demo_float(*scroll);
  if (auto scroll = platform::env("ORVANTA_LIST_SCROLL")) d.demo_list_scroll = parse_demo_float(*scroll);
  app.demo = d;
}

void demo_frame_step(App& app) {
  if (!app.demo) return;
  DemoState& d = *app.demo;
  // Frames keep coming until the 13th after the page has loaded, the one the screenshot is
  // taken of (it never shows the spinner); after that the window repaints on input and
  // timers like any other, so an idle demo costs nothing.
  if (!d.demo_shot_taken) request_repaint_at(app.ui, Clock::now());
  app.ui.loading = app.reports.report_loading || view_busy(app.reports);
  if (app.ui.loading) return;
  d.demo_frames += 1;
  if (d.demo_frames >= 13 && !d.demo_shot_taken) {
    d.demo_shot_taken = true;
    if (d.demo_shot) app.ui.screenshot = *d.demo_shot;
  }
}
