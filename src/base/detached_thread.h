// Runs a job on a thread of its own that nobody joins, and that waits until it has been let
// go of (detached) before it starts the job.
// Under mingw-w64's winpthreads a thread that ends before it is detached leaves its exit
// callbacks, which run later under the loader lock, a pointer to its record; detaching
// gives that record to the next thread made, and the late callbacks wipe it: that thread
// then ends without running its job.
#pragma once
#include <chrono>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace detached_thread_count {
void started();
void ended();
}  // namespace detached_thread_count

// False when no thread could be made; `fn` is gone then too.
template <typename F>
bool start_detached_thread(F fn) {
  try {
    auto gate = std::make_shared<std::mutex>();
    std::unique_lock hold(*gate);
    detached_thread_count::started();
    try {
      std::thread([gate, fn = std::move(fn)]() mutable {
        {
          // Taken out of the thread's record, so that all the job held is gone once it is
          // counted as ended.
          auto let_go = std::move(gate);
          { std::lock_guard detached(*let_go); }
          F job = std::move(fn);
          let_go.reset();
          job();
        }
        detached_thread_count::ended();
      }).detach();
    } catch (...) {
      detached_thread_count::ended();
      throw;
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Tools and tests: waits up to `limit` until every job started so far, and every one those
// started, has ended and let go of what it held (the pages handed to `free_in_background`
// among them). False when one still runs.
bool wait_for_detached_jobs(std::chrono::milliseconds limit);
