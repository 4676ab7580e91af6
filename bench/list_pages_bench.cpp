// The answered list and the direct and outgoing pages of 100,000 calls: parsing the reply,
// building the page and its kept search index once per reply, a search keystroke over the
// kept view (BM_Keystroke/<page>/100000), and for comparison a rebuild of the whole page
// with the search; the memory each call holds. Also the by-agent page (three heat maps of
// 500 extensions over 31 days) next to its parse.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

#include "app/reports/report_run.h"
#include "call_replies.h"
#include "model/by_agent_page.h"
#include "model/direct_page.h"
#include "base/json_read.h"
#include "model/list_pages.h"
#include "model/outgoing_page.h"
#include "model/view_search.h"

namespace {
using namespace bench_replies;
constexpr int kCalls = 100000;
// One caller in ten carries bench_replies::kRareName; the search finds it in capitals.
constexpr const char* kSearch = "ΖΑΧΑΡΊΟΥ";

std::string direct_reply() {
  std::string s = R"({"calls":[)";
  for (int i = 0; i < kCalls; ++i) {
    if (i) s += ',';
    const bool answered = i % 5 != 0;
    const std::string a = std::to_string(101 + i % 12), b = std::to_string(101 + (i + 5) % 12);
    s += R"({"t":")" + call_time(i) + R"(","linkedid":"1796634300.)" + std::to_string(i) + R"(","caller":")" +
         std::to_string(6900000000LL + i) + R"(","caller_name":")" + caller_name(i) +
         R"(","did":"2104567800","rang":[")" + a + R"(",")" + b + R"("],"disposition":")" +
         (answered ? "ANSWERED" : "NO ANSWER") + R"(","answered_by":")" + (answered ? a : "") +
         R"(","answered_by_name":"Μαρία","wait":)" + std::to_string(i % 30) + R"(,"talk":)" +
         std::to_string(answered ? i % 600 : 0) + R"(,"trunk":"SIP/cosmote-01","rec":)" + (i % 4 ? "true" : "false") +
         "}";
  }
  return s + "]}";
}

std::string outgoing_reply() {
  std::string s = R"({"calls":[)";
  for (int i = 0; i < kCalls; ++i) {
    if (i) s += ',';
    const bool answered = i % 4 != 0;
    s += R"({"t":")" + call_time(i) + R"(","linkedid":"1796634300.)" + std::to_string(i) + R"(","ext":")" +
         std::to_string(101 + i % 40) + R"(","ext_name":"Γιώργος Νικολάου","number":")" +
         std::to_string(2100000000 + i) + R"(","number_name":")" + caller_name(i) + R"(","disposition":")" +
         (answered ? "ANSWERED" : "BUSY") + R"(","answered":)" + (answered ? "true" : "false") + R"(,"talk":)" +
         std::to_string(answered ? i % 900 : 0) + R"(,"trunk":"SIP/vodafone-01","rec":false})";
  }
  return s + "]}";
}

// 500 extensions, each with answers on 31 days, in 20 departments and over 12 hours.
std::string by_agent_reply() {
  Json r;
  r["sl"] = 20;
  r["kpis"] = {{"n", 200000}, {"ans", 180000}, {"un", 20000}, {"sl", 150000}, {"aw", 14}, {"mw", 300}, {"at", 190},
               {"tt", 34200000}};
  r["queues"] = Json::array();
  for (int q = 0; q < 20; ++q)
    r["queues"].push_back({{"queue", std::to_string(600 + q)}, {"name", "Τμήμα " + std::to_string(600 + q)}});
  r["daily"] = Json::array();
  for (int d = 1; d <= 31; ++d) r["daily"].push_back({{"date", "2026-12-" + two(d)}});
  r["per_agent"] = Json::array();
  for (int a = 0; a < 500; ++a) {
    Json row = {{"agent", std::to_string(1000 + a)}, {"name", "Εσωτερικό " + std::to_string(a)},
                {"answered", 31 * 12}, {"offered", 31 * 14}, {"rang_no_answer", 40}, {"rna_lost", a % 7},
                {"avg_wait", 12.5}, {"avg_talk", 180.2}, {"max_talk", 1800}, {"total_talk", 31 * 12 * 180},
                {"agent_hangup", 100}, {"out_n", a % 50}, {"out_ans", a % 40}, {"out_talk", 3000}};
    for (int d = 1; d <= 31; ++d) row["by_day"]["2026-12-" + two(d)] = 12;
    for (int q = 0; q < 20; ++q) row["by_queue"][std::to_string(600 + q)] = (a + q) % 40;
    for (int h = 8; h < 20; ++h) row["by_hour"][std::to_string(h)] = 31;
    r["per_agent"].push_back(row);
  }
  return r.dump();
}

using PageBuilder = std::vector<ViewBlock> (*)(JsonRef, std::string_view);

void run_parse(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    CompactJson reply = compact_json_or_null(text);
    benchmark::DoNotOptimize(reply);
  }
  state.counters["reply_bytes"] = static_cast<double>(text.size());
}

void run_search(benchmark::State& state, const std::string& text, PageBuilder build) {
  const CompactJson reply = compact_json_or_null(text);
  for (auto _ : state) {
    auto blocks = build(reply, kSearch);
    benchmark::DoNotOptimize(blocks);
  }
}

const std::string& answered_text() {
  static const std::string s = answered_reply(kCalls);
  return s;
}
const std::string& direct_text() {
  static const std::string s = direct_reply();
  return s;
}
const std::string& outgoing_text() {
  static const std::string s = outgoing_reply();
  return s;
}
const std::string& by_agent_text() {
  static const std::string s = by_agent_reply();
  return s;
}

// The page built without a search and indexed: what a new reply costs once.
void run_keep(benchmark::State& state, const std::string& text, PageBuilder build) {
  const CompactJson reply = compact_json_or_null(text);
  for (auto _ : state) {
    auto blocks = build(reply, "");
    ViewSearchIndex index = index_view(blocks);
    benchmark::DoNotOptimize(blocks);
    benchmark::DoNotOptimize(index);
  }
}

// One keystroke over the kept view, to the view ready to draw (selection, count note,
// widths). The typed texts take turns so that no keystroke narrows the one before: each
// searches every row, the worst case.
void run_keystroke(benchmark::State& state, const std::string& text, PageBuilder build) {
  const CompactJson reply = compact_json_or_null(text);
  auto blocks = build(reply, "");
  const ViewSearchIndex index = index_view(blocks);
  ViewState view_state = initial_view_state(index);
  const char* typed[] = {kSearch, "ΠΑΠΑΔ", "2101", "<unknown"};
  std::size_t i = 0;
  for (auto _ : state) {
    search_view(blocks, index, view_state, typed[i++ % std::size(typed)]);
    benchmark::DoNotOptimize(blocks);
  }
}

// Typing "Ζαχα" letter by letter, then clearing: five keystrokes per iteration, the
// longer ones narrowing the matches of the one before.
void run_typing(benchmark::State& state, const std::string& text, PageBuilder build) {
  const CompactJson reply = compact_json_or_null(text);
  auto blocks = build(reply, "");
  const ViewSearchIndex index = index_view(blocks);
  ViewState view_state = initial_view_state(index);
  for (auto _ : state) {
    for (const char* typed : {"Ζ", "Ζα", "Ζαχ", "Ζαχα", ""}) search_view(blocks, index, view_state, typed);
    benchmark::DoNotOptimize(blocks);
  }
  state.counters["keystrokes_per_s"] = benchmark::Counter(5, benchmark::Counter::kIsIterationInvariantRate);
}

// A reply arriving with its page made on the report worker: what is left for the
// interface thread (the page taken over; a search typed meanwhile goes to the view worker).
void run_arrival(benchmark::State& state, const std::string& text, Page page) {
  const auto reply = share_reply(compact_json_or_null(text));
  ReportState r;
  for (auto _ : state) {
    state.PauseTiming();
    PreparedView prepared = prepare_view(page, *reply, r.only_not_answered_later, r.traffic_grouping);
    r.loaded_report = LoadedReport{reply, page, "", Json::object()};
    state.ResumeTiming();
    adopt_report_view(r, std::move(prepared));
    benchmark::DoNotOptimize(r.view);
  }
}

std::size_t heap_bytes() { return mallinfo2().uordblks; }

// Bytes per call held: the parsed reply, the page's rows and cards, the search index.
void run_memory(benchmark::State& state, const std::string& text, PageBuilder build) {
  double reply_b = 0, page_b = 0, index_b = 0;
  for (auto _ : state) {
    const std::size_t h0 = heap_bytes();
    CompactJson reply = compact_json_or_null(text);
    const std::size_t h1 = heap_bytes();
    auto blocks = build(reply, "");
    const std::size_t h2 = heap_bytes();
    ViewSearchIndex index = index_view(blocks);
    const std::size_t h3 = heap_bytes();
    reply_b = static_cast<double>(h1 - h0);
    page_b = static_cast<double>(h2 - h1);
    index_b = static_cast<double>(h3 - h2);
    benchmark::DoNotOptimize(index);
  }
  state.counters["reply_B_per_call"] = reply_b / kCalls;
  state.counters["page_B_per_call"] = page_b / kCalls;
  state.counters["index_B_per_call"] = index_b / kCalls;
}

void BM_ByAgent_Parse(benchmark::State& state) { run_parse(state, by_agent_text()); }
void BM_ByAgent_Build(benchmark::State& state) {
  const CompactJson reply = compact_json_or_null(by_agent_text());
  for (auto _ : state) {
    auto blocks = build_by_agent_page(reply);
    benchmark::DoNotOptimize(blocks);
  }
}
struct ListPage {
  const char* name;
  const std::string& (*text)();
  PageBuilder build;
  Page page;
};
const ListPage kListPages[] = {{"answered", answered_text, build_answered_list_page, Page::AnsweredList},
                               {"direct", direct_text, build_direct_page, Page::Direct},
                               {"outgoing", outgoing_text, build_outgoing_page, Page::Outgoing}};

// Registered by name so that the call count reads in it: BM_Keystroke/answered/100000.
// BM_SearchRebuild is the whole page built again with the search, as a keystroke once did.
[[maybe_unused]] const bool kRegistered = [] {
  using Run = void (*)(benchmark::State&, const ListPage&);
  struct Kind {
    const char* name;
    Run run;
  };
  static const Kind kinds[] = {
      {"BM_Parse", [](benchmark::State& s, const ListPage& p) { run_parse(s, p.text()); }},
      {"BM_KeepView", [](benchmark::State& s, const ListPage& p) { run_keep(s, p.text(), p.build); }},
      {"BM_Keystroke", [](benchmark::State& s, const ListPage& p) { run_keystroke(s, p.text(), p.build); }},
      {"BM_SearchRebuild", [](benchmark::State& s, const ListPage& p) { run_search(s, p.text(), p.build); }},
      {"BM_KeystrokeTyping", [](benchmark::State& s, const ListPage& p) { run_typing(s, p.text(), p.build); }},
      {"BM_ReplyArrival", [](benchmark::State& s, const ListPage& p) { run_arrival(s, p.text(), p.page); }},
      {"BM_Memory", [](benchmark::State& s, const ListPage& p) { run_memory(s, p.text(), p.build); }},
  };
  const std::string calls = "/" + std::to_string(kCalls);
  for (const ListPage& p : kListPages)
    for (const Kind& k : kinds) {
      auto* b = benchmark::RegisterBenchmark((std::string(k.name) + "/" + p.name + calls).c_str(),
                                             [p, run = k.run](benchmark::State& s) { run(s, p); });
      b->Unit(benchmark::kMillisecond);
      if (std::string_view(k.name) == "BM_Memory") b->Iterations(1);  // the heap counted once
    }
  return true;
}();
}  // namespace

BENCHMARK(BM_ByAgent_Parse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ByAgent_Build)->Unit(benchmark::kMillisecond);

// `list_pages_bench --write-demo=DIR` writes the three 100,000-call replies into DIR as
// the demo mode reads them (answered_list.json, direct.json, outgoing.json) and exits,
// so the program itself can be measured on them.
int main(int argc, char** argv) {
  constexpr const char* kWrite = "--write-demo=";
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], kWrite, std::strlen(kWrite)) != 0) continue;
    const std::string dir = argv[i] + std::strlen(kWrite);
    const std::pair<const char*, const std::string*> files[] = {
        {"answered_list", &answered_text()}, {"direct", &direct_text()}, {"outgoing", &outgoing_text()}};
    for (const auto& [name, text] : files) {
      std::ofstream out(dir + "/" + name + ".json", std::ios::binary);
      out << *text;
      if (!out) {
        std::fprintf(stderr, "cannot write %s/%s.json\n", dir.c_str(), name);
        return 1;
      }
    }
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
