/*
 * Collects one CPU time per counted frame, the difference between the clock readings in
 * frame_begin and frame_end, and prints a summary of them. Both readings must come from the same
 * thread, with frame_begin first. A negative time marks a start-up moment not reached yet, so each
 * of the two is set once.
 */
#include "program/frame_stats.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {
// CPU time of the calling thread, in milliseconds.
double thread_cpu_ms() {
#ifdef CLOCK_THREAD_CPUTIME_ID
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
#else
  return static_cast<double>(std::clock()) * 1e3 / CLOCKS_PER_SEC;
#endif
}

// Sorts its own copy. The position is cut to a whole number: for 10 values and q 0.9, 0.9 * 9 =
// 8.1 picks index 8.
double quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
}
}  // namespace

FrameStats::FrameStats(std::chrono::steady_clock::time_point start) : start_(start) {
  // Text that holds no number gives 0, which leaves the measuring inactive.
  if (const char* v = std::getenv("ORVANTA_FRAME_STATS")) wanted_ = std::strtoull(v, nullptr, 10);
}

void FrameStats::frame_begin() { cpu_at_begin_ = thread_cpu_ms(); }

void FrameStats::frame_end(bool loading) {
  if (loading) return;
  if (ready_ms_ < 0)
    ready_ms_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
  cpu_ms_.push_back(thread_cpu_ms() - cpu_at_begin_);
}

bool FrameStats::frame_shown() {
  if (first_frame_ms_ < 0)
    first_frame_ms_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
  // Loading frames are not in the list, so they do not bring the end nearer.
  return cpu_ms_.size() >= wanted_;
}

void FrameStats::print() const {
  // The first frames build the layout and upload the fonts; the steady state follows.
  std::vector<double> steady(cpu_ms_.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(cpu_ms_.size(), 3)),
                             cpu_ms_.end());
  // With three counted frames or fewer, steady is empty and the CPU figures print as 0.
  std::printf("first frame shown after %.1f ms\n", first_frame_ms_);
  std::printf("page loaded after %.1f ms\n", ready_ms_);
  std::printf("frame cpu ms over %zu frames: median %.3f, p90 %.3f, max %.3f\n", steady.size(), quantile(steady, 0.5),
              quantile(steady, 0.9), steady.empty() ? 0.0 : *std::max_element(steady.begin(), steady.end()));
  std::fflush(stdout);
}
