// The summary page built from a month of data (31 days, 24 hours, 20 departments, 200
// extensions, 5,000 unanswered callers), next to parsing the same reply's JSON text.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "base/json_read.h"
#include "model/summary_pages.h"

namespace {
// Draws an answered share of 70 to 95 percent, cut to a whole number, and takes un as the
// remainder, so ans + un is n: 600 at 83 percent gives 498 and 102. Each call uses the shared rng,
// so adding or moving a call changes the figures made after it.
Json kpi_object(std::mt19937& rng, int n) {
  std::uniform_int_distribution<int> pct(70, 95);
  int ans = n * pct(rng) / 100;
  // tt is ans times the same 187.5 given as at, so total and average talk agree.
  return {{"n", n}, {"ans", ans}, {"un", n - ans}, {"sl", ans * 3 / 4}, {"aw", 14.2}, {"mw", 181},
          {"at", 187.5}, {"tt", ans * 187.5}, {"uw", 33.1}};
}

std::string two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// The fixed seed keeps the text from changing between runs of one build. Sections are sized
// separately and need not add up: kpis has n 18600, while the per_queue rows total 21230.
std::string month_reply_text() {
  std::mt19937 rng(42);
  Json r;
  r["sl"] = 20;
  r["kpis"] = kpi_object(rng, 31 * 600);
  r["kpis"]["mt"] = 3605;
  r["kpis"]["umw"] = 410;
  r["queues"] = Json::array();
  r["per_queue"] = Json::array();
  for (int q = 0; q < 20; ++q) {
    std::string id = std::to_string(600 + q);
    r["queues"].push_back({{"queue", id}, {"name", "Τμήμα " + id}});
    Json row = kpi_object(rng, 900 + q * 17);
    row["queue"] = id;
    row["name"] = "Τμήμα " + id;
    r["per_queue"].push_back(row);
  }
  r["daily"] = Json::array();
  for (int d = 1; d <= 31; ++d) {
    Json row = kpi_object(rng, 600);
    row["date"] = "2026-12-" + two(d);
    row["out_n"] = 240;
    row["out_ans"] = 170;
    row["out_tt"] = 170 * 95;
    r["daily"].push_back(row);
  }
  r["hourly"] = Json::array();
  for (int h = 0; h < 24; ++h) {
    // Hours 8 to 19 carry the calls; the other twelve stay in the array as zero rows.
    int n = h >= 8 && h < 20 ? 1500 : 0;
    r["hourly"].push_back({{"hour", h}, {"n", n}, {"ans", n * 85 / 100}, {"un", n - n * 85 / 100}, {"out_n", n / 3},
                           {"out_ans", n / 4}});
  }
  Json rows = Json::array();
  for (int i = 0; i < 7; ++i) {
    Json b = {{"lo", i * 10}, {"answered", 1000 - i * 100}, {"unanswered", 80}, {"answered_cum", 1000 * (i + 1)}};
    // The last step has no upper bound: lo is 60 and hi is null, where the first runs from 0 to
    // 10.
    b["hi"] = i < 6 ? Json((i + 1) * 10) : Json();
    rows.push_back(b);
  }
  r["wait"] = {{"initial", 10}, {"interval", 10}, {"max", 60}, {"answered_total", 15000}, {"unanswered_total", 3600},
               {"rows", rows}};
  // The parts match their counts: 7000 + 7600 + 400 is 15000, and 2600 + 700 + 300 is 3600, the
  // totals also used in wait.
  r["details"] = {{"answered", {{"count", 15000}, {"total_wait", 213000}, {"agent_hangup", 7000},
                                {"caller_hangup", 7600}, {"transfer", 400}}},
                  {"unanswered", {{"count", 3600}, {"total_wait", 119000},
                                  {"by_cause", {{"ABANDON", 2600}, {"EXITWITHTIMEOUT", 700}, {"EXITEMPTY", 300}}}}}};
  r["per_agent"] = Json::array();
  for (int a = 0; a < 200; ++a)
    r["per_agent"].push_back({{"agent", std::to_string(100 + a)}, {"name", "Εσωτερικό " + std::to_string(100 + a)},
                              {"answered", 70 + a % 13}, {"offered", 90}, {"rang_no_answer", 12}, {"rna_lost", 2},
                              {"avg_wait", 13.5}, {"avg_talk", 180.2}, {"max_talk", 1900}, {"total_talk", 14000}});
  // These are the daily outgoing figures over 31 days: 240 gives 7440, 170 gives 5270, and 5270
  // times 95 is 500650.
  r["outgoing"] = {{"n", 7440}, {"ans", 5270}, {"at", 95}, {"mt", 2400}, {"tt", 500650}, {"scope", "all"}};
  r["unanswered"] = Json::array();
  std::uniform_int_distribution<int> day(1, 31), hour(8, 19), minute(0, 59);
  for (int i = 0; i < 5000; ++i) {
    std::string last = "2026-12-" + two(day(rng)) + "T" + two(hour(rng)) + ":" + two(minute(rng)) + ":00";
    Json c = {{"caller", "69" + std::to_string(40000000 + i * 7)}, {"count", 1 + i % 3}, {"first", last},
              {"last", last}, {"max_wait", 20 + i % 90}, {"queues", {std::to_string(600 + i % 20)}},
              {"still", i % 3 != 0}};
    // Present just when still is false; otherwise the key is left out, unlike callback, which is
    // then an explicit null.
    if (i % 3 == 0) c["answered_later"] = last;
    if (i % 5 == 1) c["callback"] = {{"t", last}, {"ext", std::to_string(100 + i % 200)}, {"answered", i % 2 == 0}};
    else c["callback"] = nullptr;
    if (i % 4 == 0) c["caller_name"] = "Πελάτης " + std::to_string(i);
    r["unanswered"].push_back(c);
  }
  return r.dump();
}

// Built on the first call and kept, so both benchmarks read one text and fetch it before their
// timed loops.
const std::string& reply_text() {
  static const std::string text = month_reply_text();
  return text;
}

// Each pass parses from scratch and also frees the result, so both are in the time.
void BM_ParseMonthReply(benchmark::State& state) {
  const std::string& text = reply_text();
  for (auto _ : state) {
    CompactJson j = compact_json_or_null(text);
    benchmark::DoNotOptimize(j);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseMonthReply)->Unit(benchmark::kMillisecond);

// Parsing happens once before the loop, which leaves building and freeing the blocks as the timed
// work.
void BM_BuildMonthSummary(benchmark::State& state) {
  const CompactJson reply = compact_json_or_null(reply_text());
  for (auto _ : state) {
    auto blocks = build_summary_page(reply);
    benchmark::DoNotOptimize(blocks);
  }
}
BENCHMARK(BM_BuildMonthSummary)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
