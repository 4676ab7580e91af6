// The answered list's reply at 100,000 and 1,000,000 calls: the memory each call holds
// once its page is ready (the kept reply, the page, the search index), counted by the
// program's own operator new, and the time from the reply's bytes to the page ready (read,
// built and indexed, as the report worker does it), each beside its floor in the same run:
// the reply's own bytes and the rows' texts; simdjson's parse of the same bytes.
// A plain program (no Google Benchmark loop): `reply_bench [calls...]` prints the table.
#include <malloc.h>
#include <simdjson.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "app/reports/report_run.h"
#include "base/compact_json.h"
#include "call_replies.h"
#include "model/report_builders.h"
#include "model/view_search.h"

namespace {
std::atomic<long long> g_live{0};
std::atomic<long long> g_peak{0};

void note_alloc(void* p) {
  long long now = g_live += static_cast<long long>(malloc_usable_size(p));
  long long peak = g_peak.load();
  while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
  }
}
}  // namespace

void* operator new(std::size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  note_alloc(p);
  return p;
}
void operator delete(void* p) noexcept {
  if (!p) return;
  g_live -= static_cast<long long>(malloc_usable_size(p));
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {
using Clock = std::chrono::steady_clock;
double ms_since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

std::size_t row_text_bytes(const std::vector<ViewBlock>& view) {
  std::size_t n = 0;
  for (const auto& b : view)
    if (const auto* t = std::get_if<TableBlock>(&b))
      for (const Row& r : t->table.rows)
        for (const Cell& c : r) n += c.text.size();
  return n;
}

struct Figures {
  int calls = 0;
  double reply_b = 0, page_b = 0, index_b = 0, reply_text_b = 0, row_text_b = 0, peak_b = 0;
  double to_page_ms = 0, read_ms = 0, build_ms = 0, index_ms = 0, simdjson_ms = 0;
};

Figures measure(int calls, int rounds) {
  Figures f;
  f.calls = calls;
  const std::string text = bench_replies::answered_reply(calls);
  f.reply_text_b = static_cast<double>(text.size()) / calls;

  f.simdjson_ms = 1e300;
  for (int i = 0; i < rounds; ++i) {
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    auto t0 = Clock::now();
    if (parser.parse(text).get(root)) std::abort();
    f.simdjson_ms = std::min(f.simdjson_ms, ms_since(t0));
  }

  f.to_page_ms = 1e300;
  for (int i = 0; i < rounds; ++i) {
    malloc_trim(0);
    const long long m0 = g_live.load();
    g_peak = m0;
    auto t0 = Clock::now();
    CompactJson reply = compact_json_or_null(text);
    const double read = ms_since(t0);
    const long long m1 = g_live.load();
    auto t1 = Clock::now();
    ReportInputs in;
    std::vector<ViewBlock> view = build_report_page(Page::AnsweredList, reply.root(), in);
    const double build = ms_since(t1);
    const long long m2 = g_live.load();
    auto t2 = Clock::now();
    ViewSearchIndex index = index_view(view);
    const double indexing = ms_since(t2);
    const long long m3 = g_live.load();
    const double total = ms_since(t0);
    if (total < f.to_page_ms) {
      f.to_page_ms = total;
      f.read_ms = read;
      f.build_ms = build;
      f.index_ms = indexing;
    }
    f.reply_b = static_cast<double>(m1 - m0) / calls;
    f.page_b = static_cast<double>(m2 - m1) / calls;
    f.index_b = static_cast<double>(m3 - m2) / calls;
    f.peak_b = static_cast<double>(g_peak.load() - m0) / calls;
    f.row_text_b = static_cast<double>(row_text_bytes(view)) / calls;
  }
  return f;
}
}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {100000, 1000000};
  std::vector<Figures> all;
  for (int n : sizes) all.push_back(measure(n, n <= 200000 ? 3 : 1));

  std::printf("| figure | calls | measured | floor (same run) | ratio |\n|---|---|---|---|---|\n");
  for (const Figures& f : all) {
    const double held = f.reply_b + f.page_b + f.index_b;
    std::printf("| memory held per call (reply %.0f + page %.0f + index %.0f) | %d | %.0f B | reply's bytes %.0f B; "
                "rows' texts %.0f B | %.2f× the reply's bytes (goal ≤ 600 B) |\n",
                f.reply_b, f.page_b, f.index_b, f.calls, held, f.reply_text_b, f.row_text_b, held / f.reply_text_b);
    std::printf("| peak while reading and building, per call | %d | %.0f B | | |\n", f.calls, f.peak_b);
    std::printf("| reply bytes → page ready (read %.1f + build %.1f + index %.1f ms) | %d | %.1f ms | simdjson's "
                "parse %.1f ms | %.1f× (goal ≤ 10×) |\n",
                f.read_ms, f.build_ms, f.index_ms, f.calls, f.to_page_ms, f.simdjson_ms, f.to_page_ms / f.simdjson_ms);
  }
  return 0;
}
