// The answered-calls list is rebuilt from the kept reply on every keystroke of its search
// field: building its rows should cost no more than parsing the reply, and grow linearly.
// The build also reports the memory its rows take (peak live heap bytes per row).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "model/call_rows.h"

namespace {
// Counting is switched on only around the one build that measures memory, so the timed
// loops pay just the test of this flag.
std::atomic<bool> g_counting{false};
std::atomic<long long> g_live{0};
std::atomic<long long> g_peak{0};
std::atomic<long long> g_allocs{0};

void note_alloc(void* p) {
  if (!p || !g_counting.load(std::memory_order_relaxed)) return;
  g_allocs.fetch_add(1);
  long long now = g_live.fetch_add(static_cast<long long>(malloc_usable_size(p))) +
                  static_cast<long long>(malloc_usable_size(p));
  long long peak = g_peak.load();
  while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
  }
}
void note_free(void* p) {
  if (p && g_counting.load(std::memory_order_relaxed)) g_live.fetch_sub(static_cast<long long>(malloc_usable_size(p)));
}
}  // namespace

// The replacements below pair malloc with free; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  note_alloc(p);
  return p;
}
void operator delete(void* p) noexcept {
  note_free(p);
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  note_free(p);
  std::free(p);
}

namespace {
const QueueNames kQueues{{"600", "Πωλήσεις"}, {"601", "Υποστήριξη"}, {"602", ""}};

// A reply of n answered calls as the server sends it.
std::string answered_reply(int n) {
  static const char* ends[] = {"COMPLETECALLER", "COMPLETEAGENT", "TRANSFER"};
  std::string s = R"({"queues":[{"queue":"600","name":"Πωλήσεις"}],"calls":[)";
  for (int i = 0; i < n; ++i) {
    if (i) s += ',';
    int day = 1 + i % 28, h = 8 + i % 10, m = i % 60, sec = (i * 7) % 60;
    char t[32];
    std::snprintf(t, sizeof t, "2026-03-%02dT%02d:%02d:%02d", day, h, m, sec);
    s += R"({"t":")" + std::string(t) + R"(","linkedid":"1772460420.)" + std::to_string(i) + R"(","queue":")" +
         std::to_string(600 + i % 3) + R"(","caller":")" + (i % 2 ? "+30" : "") + std::to_string(2100000000 + i) +
         R"(","caller_name":")" + (i % 3 ? "Παπαδόπουλος" : "<unknown>") + R"(","agent":)" +
         std::to_string(201 + i % 20) + R"(,"agent_name":"Μαρία","wait":)" + std::to_string(i % 90) +
         R"(,"talk":)" + std::to_string(i % 4000) + ".5" + R"(,"end":")" + ends[i % 3] + R"(","rec":)" +
         (i % 4 ? "true" : "false") + "}";
  }
  s += "]}";
  return s;
}

void BM_ParseReply(benchmark::State& state) {
  const std::string text = answered_reply(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CompactJson reply = compact_json_or_null(text);
    benchmark::DoNotOptimize(reply);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["reply_bytes"] = static_cast<double>(text.size());
}

struct BuildMemory {
  double peak_bytes_per_row = 0;
  double allocations_per_row = 0;
};

// Peak heap bytes live during one build, and the allocations it made, per row; the rows
// themselves are still held at the peak.
BuildMemory measure_build(JsonRef calls) {
  g_live.store(0);
  g_peak.store(0);
  g_allocs.store(0);
  g_counting.store(true);
  std::size_t n = 0;
  {
    auto rows = build_answered_call_rows(calls, kQueues);
    n = rows.size();
    g_counting.store(false);
  }
  double rows = static_cast<double>(n);
  return {static_cast<double>(g_peak.load()) / rows, static_cast<double>(g_allocs.load()) / rows};
}

void BM_BuildAnsweredRows(benchmark::State& state) {
  const CompactJson reply = compact_json_or_null(answered_reply(static_cast<int>(state.range(0))));
  JsonRef calls = list(reply, "calls");
  for (auto _ : state) {
    auto rows = build_answered_call_rows(calls, kQueues);
    benchmark::DoNotOptimize(rows);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  BuildMemory m = measure_build(calls);
  state.counters["peak_bytes_per_row"] = m.peak_bytes_per_row;
  state.counters["allocs_per_row"] = m.allocations_per_row;
}
}  // namespace

BENCHMARK(BM_ParseReply)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildAnsweredRows)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
