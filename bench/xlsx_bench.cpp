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
#include "base/json_read.h"
#include "model/list_pages.h"

namespace {
constexpr int kCalls = 100000;

std::string two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

std::string call_time(int i) {
  return "2026-12-" + two(1 + i % 28) + "T" + two(8 + i % 10) + ":" + two(i % 60) + ":" + two((i * 7) % 60);
}

std::string answered_reply() {
  static const char* ends[] = {"COMPLETECALLER", "COMPLETEAGENT", "TRANSFER"};
  std::string s = R"({"sl":20,"kpis":{"n":110000,"ans":100000,"un":10000,"sl":80000,"aw":14,"mw":300,"at":190,"tt":19000000},)"
                  R"("queues":[{"queue":"600","name":"Γραμματεία"},{"queue":"601","name":"Πωλήσεις"},)"
                  R"({"queue":"1000","name":"Εξυπηρέτηση πελατών"}],"calls":[)";
  for (int i = 0; i < kCalls; ++i) {
    if (i) s += ',';
    s += R"({"t":")" + call_time(i) + R"(","linkedid":"1796634300.)" + std::to_string(i) + R"(","queue":")" +
         (i % 3 == 2 ? "1000" : std::to_string(600 + i % 3)) + R"(","caller":"+30)" + std::to_string(2100000000 + i) +
         R"(","caller_name":")" + (i % 3 ? "Παπαδόπουλος Γ." : "<unknown>") + R"(","agent":")" +
         std::to_string(101 + i % 12) + R"(","agent_name":"Μαρία Παπαδοπούλου","wait":)" + std::to_string(i % 90) +
         R"(,"talk":)" + std::to_string(i % 4000) + R"(.5,"end":")" + ends[i % 3] + R"(","rec":)" +
         (i % 4 ? "true" : "false") + "}";
  }
  return s + "]}";
}

const std::vector<ViewBlock>& view() {
  static const std::vector<ViewBlock> v = build_answered_list_page(Json::parse(answered_reply()), "");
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
