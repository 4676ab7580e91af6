// The live page on a large exchange (1,000 extensions, 50 departments of 20 members with
// up to 6 waiting callers each, 10 ring-group calls, 5 conferences): applying one poll's
// reply (with the chime check), building one frame's data of the page, and, with the
// interface library, drawing one frame of the page without a window.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "app/app.h"
#include "app/dispatch.h"
#include "app/live/extensions_grid.h"
#include "app/live/live_page.h"
#include "app/live/side_panel.h"

#ifdef ORVANTA_BENCH_GUI
#include <imgui.h>

#include "gui/live/live_page_ui.h"
#include "gui/widgets/fonts.h"
#include "gui/widgets/style.h"
#endif

namespace {
const char* kStates[] = {"idle", "idle", "inuse", "busy", "hold", "ringing", "unavailable", "invalid"};
const char* kNames[] = {"Μαρία Παπαδοπούλου", "Γιώργος Νικολάου", "Ελένη Γεωργίου", "Νίκος Δημητρίου",
                        "Κατερίνα Ιωάννου", "Δημήτρης Κωνσταντίνου", "Σοφία Αθανασίου", "Κώστας Βασιλείου"};

Json large_snapshot() {
  std::mt19937 rng(7);
  Json s{{"active_calls", 612}, {"node", "pbx-athina"}, {"ts", 1741685400}};
  s["extensions"] = Json::array();
  for (int i = 0; i < 1000; ++i) {
    std::string ext = std::to_string(1000 + i);
    const char* state = kStates[rng() % 8];
    Json e{{"ext", ext}, {"name", std::string(kNames[i % 8]) + " " + std::to_string(i)}, {"state", state},
           {"dnd", rng() % 20 == 0}, {"calls", Json::array()}};
    if (std::string(state) == "inuse" || std::string(state) == "busy" || std::string(state) == "hold" ||
        std::string(state) == "ringing")
      e["calls"].push_back({{"peer_num", "69" + std::to_string(10000000 + i)}, {"peer_name", "Πελάτης " + ext},
                            {"secs", static_cast<int>(rng() % 4000)}, {"state", "Up"},
                            {"channel", "PJSIP/" + ext + "-0001"}, {"peer_channel", "PJSIP/trunk-" + ext}});
    s["extensions"].push_back(e);
  }
  s["queues"] = Json::array();
  for (int q = 0; q < 50; ++q) {
    std::string id = std::to_string(600 + q);
    int waiting = static_cast<int>(rng() % 7);
    Json d{{"queue", id}, {"name", "Τμήμα " + id}, {"waiting", waiting}, {"max_wait", waiting * 17},
           {"completed", 120 + q}, {"abandoned", q % 9},
           {"today", {{"ans", 120 + q}, {"un", q % 9}, {"n", 129 + q}, {"sl", 100 + q}, {"sl_secs", 20}}},
           {"callers", Json::array()}, {"members", Json::array()}};
    for (int c = 0; c < waiting; ++c)
      d["callers"].push_back({{"pos", c + 1}, {"num", "+3069" + std::to_string(10000000 + q * 10 + c)},
                              {"name", c % 2 ? "<unknown>" : "Καλών"}, {"wait", c * 11.5},
                              {"channel", "PJSIP/trunk-" + id + "-" + std::to_string(c)}});
    for (int m = 0; m < 20; ++m) {
      std::string ext = std::to_string(1000 + (q * 20 + m) % 1000);
      d["members"].push_back({{"interface", "PJSIP/" + ext}, {"name", kNames[m % 8]}, {"ext_name", ext},
                              {"state", kStates[(q + m) % 8]}, {"paused", m % 7 == 0}, {"incall", m % 3 == 0},
                              {"reason", ""}, {"last", 1741685000}, {"last_pause", 0}, {"login", 1741660000},
                              {"membership", "static"}, {"taken", m * 3},
                              {"today", {{"ans", m * 3}, {"rna", m % 4}, {"talk", m * 310}, {"last", 1741685000}}}});
    }
    s["queues"].push_back(d);
  }
  s["ring_groups"] = Json::array({Json{{"ext", "700"}}});
  s["rg_calls"] = Json::array();
  for (int r = 0; r < 10; ++r)
    s["rg_calls"].push_back({{"group", std::to_string(700 + r)}, {"group_name", "Ομάδα"}, {"rung", {"1001", "1002"}},
                             {"caller", "+302100000000"}, {"caller_name", "Καλών"}, {"secs", r * 3}});
  s["conferences"] = Json::array();
  for (int c = 0; c < 5; ++c)
    s["conferences"].push_back({{"name", "80" + std::to_string(c)},
                                {"parties", {{{"num", "1001"}, {"name", "Α"}, {"muted", false}},
                                             {{"num", "1002"}, {"name", "Β"}, {"muted", true}}}}});
  return s;
}

const Json& snapshot() {
  static const Json s = large_snapshot();
  return s;
}

std::unique_ptr<App> bench_app() {
  auto app = std::make_unique<App>();
  auto [tx, rx] = make_channel<WorkerMessage>();
  app->result_sender = std::move(tx);
  app->result_receiver = std::move(rx);
  app->config.wb_chime = false;
  app->session.meta = Json{{"me", {{"can_act", true}}}};
  app->live.live_snapshot = snapshot();
  app->live.live_snapshot_time = Clock::now();
  return app;
}
}  // namespace

// A poll's reply on the interface thread: the chime's keys, then the snapshot replaced.
// (The reply's copy is the worker's work and is made outside the timing.)
static void BM_ApplyLiveReply(benchmark::State& state) {
  auto app = bench_app();
  for (auto _ : state) {
    state.PauseTiming();
    app->result_sender.send(WorkerMessage{app->session.session, LiveLoaded{Json(snapshot())}});
    state.ResumeTiming();
    poll_worker_results(*app);
  }
}
BENCHMARK(BM_ApplyLiveReply)->Unit(benchmark::kMillisecond);

// One frame's data of the page: header, every tile, every card, ring-group rows and
// conferences; with a search text every extension's text is lower-cased too.
static void BM_LivePageData(benchmark::State& state) {
  const Json& s = snapshot();
  const char* search = state.range(0) ? "μαρ" : "";
  for (auto _ : state) {
    benchmark::DoNotOptimize(live_header_line(s, 1.2));
    benchmark::DoNotOptimize(grid_tiles(s, false, search, 1.2));
    benchmark::DoNotOptimize(side_panel(s, 1.2));
  }
}
BENCHMARK(BM_LivePageData)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

#ifdef ORVANTA_BENCH_GUI
// One whole frame of the page drawn by ImGui without a window (1920 x 1080, an extension
// window open), up to the draw data the renderer would get.
static void BM_LivePageDraw(benchmark::State& state) {
  static ImFontAtlas* atlas = [] {
    auto* a = new ImFontAtlas();
    install_fonts(a);
    return a;
  }();
  ImGuiContext* ctx = ImGui::CreateContext(atlas);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.DisplaySize = ImVec2(1920, 1080);
  apply_app_style();
  auto app = bench_app();
  app->live.selected_extension = "1002";
  auto frame = [&] {
    io.DeltaTime = 1.0f / 60.0f;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin("page", nullptr, ImGuiWindowFlags_NoDecoration);
    Actions out;
    live_page_ui(*app, out);
    ImGui::End();
    ImGui::Render();
  };
  for (int i = 0; i < 3; ++i) frame();  // windows settle their size first
  for (auto _ : state) frame();
  ImGui::DestroyContext(ctx);
}
BENCHMARK(BM_LivePageDraw)->Unit(benchmark::kMillisecond);
#endif

BENCHMARK_MAIN();
