// Exporting the answered-calls list of 100,000 calls to a workbook, with the writer's
// constant-memory mode (rows go to disk as written) and without it (the whole sheet in
// memory until the file is written). Time per export, and the peak memory the export
// adds above the built view, measured once per mode in a forked child. The writer's
// temporary files (constant-memory mode) live in the system's temp folder, on disk here.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/export/xlsx_workbook.h"
#include "call_replies.h"
#include "base/json_read.h"
#include "model/list_pages.h"

namespace {
using bench_replies::answered_reply;
constexpr int kCalls = 100000;

const std::vector<ViewBlock>& view() {
  static const std::vector<ViewBlock> v = build_answered_list_page(compact_json_or_null(answered_reply(kCalls)), "");
  return v;
}

std::size_t table_rows(const std::vector<ViewBlock>& blocks) {
  std::size_t n = 0;
  for (const Table* t : collect_export_tables(blocks)) n += t->rows.size();
  return n;
}

// A /proc/self/status figure in kB.
long status_kb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::string(key).size()));
  return -1;
}

std::filesystem::path out_path(bool constant_memory) {
  return std::filesystem::temp_directory_path() /
         ("orvanta_bench_" + std::to_string(::getpid()) + (constant_memory ? "_cm" : "_mem") + ".xlsx");
}

// The resident peak one export adds, in MB: a child resets its peak, exports, reports.
double extra_peak_mb(bool constant_memory) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    ::malloc_trim(0);  // freed heap pages (the parsed reply's) go back, so reuse shows
    std::ofstream("/proc/self/clear_refs") << "5";  // peak := current
    long before = status_kb("VmHWM:");
    XlsxOptions o;
    o.constant_memory = constant_memory;
    auto path = out_path(constant_memory);
    path += ".child";
    bool ok = !write_report_xlsx(view(), "Απαντημένες", "Δεκέμβριος 2026", path, o);
    long after = status_kb("VmHWM:");
    std::filesystem::remove(path);
    double mb = ok ? (after - before) / 1024.0 : -1;
    (void)!::write(fds[1], &mb, sizeof mb);
    ::_exit(0);
  }
  ::close(fds[1]);
  double mb = -1;
  if (::read(fds[0], &mb, sizeof mb) != sizeof mb) mb = -1;
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return mb;
}

void run(benchmark::State& state, bool constant_memory) {
  const auto& v = view();
  const auto path = out_path(constant_memory);
  XlsxOptions o;
  o.constant_memory = constant_memory;
  for (auto _ : state) {
    auto err = write_report_xlsx(v, "Απαντημένες", "Δεκέμβριος 2026", path, o);
    if (err) state.SkipWithError(err->c_str());
  }
  state.counters["rows"] = static_cast<double>(table_rows(v));
  state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
  ::malloc_trim(0);
  state.counters["view_rss_MB"] = status_kb("VmRSS:") / 1024.0;
  state.counters["export_peak_MB"] = extra_peak_mb(constant_memory);
  std::filesystem::remove(path);
}

void BM_Xlsx_AnsweredList_ConstantMemory(benchmark::State& state) { run(state, true); }
void BM_Xlsx_AnsweredList_InMemory(benchmark::State& state) { run(state, false); }
}  // namespace

BENCHMARK(BM_Xlsx_AnsweredList_ConstantMemory)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Xlsx_AnsweredList_InMemory)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
