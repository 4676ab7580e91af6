// Runs a job on a thread of its own that nobody joins, and that waits until it has been let
// go of (detached) before it starts the job.
// Under mingw-w64's winpthreads a thread that ends before it is detached leaves its exit
// callbacks, which run later under the loader lock, a pointer to its record; detaching
// gives that record to the next thread made, and the late callbacks wipe it: that thread
// then ends without running its job.
#pragma once
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

// False when no thread could be made; `fn` is gone then too.
template <typename F>
bool start_detached_thread(F fn) {
  try {
    auto gate = std::make_shared<std::mutex>();
    std::unique_lock hold(*gate);
    std::thread([gate, fn = std::move(fn)]() mutable {
      { std::lock_guard detached(*gate); }
      fn();
    }).detach();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}
