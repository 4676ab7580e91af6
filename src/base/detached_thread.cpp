/*
 * Keeps one process-wide count of running jobs behind a mutex, so that a caller can sleep until it
 * falls to zero.
 */
#include "base/detached_thread.h"

#include <condition_variable>
#include <cstddef>

namespace {
struct Count {
  std::mutex mutex;
  std::condition_variable ended;
  std::size_t running = 0;
};
// Never destroyed: a job may still end while the process exits.
Count& count() {
  static Count* c = new Count;
  return *c;
}
}  // namespace

namespace detached_thread_count {
void started() {
  std::lock_guard lock(count().mutex);
  ++count().running;
}

void ended() {
  Count& c = count();
  std::lock_guard lock(c.mutex);
  if (--c.running == 0) c.ended.notify_all();
}
}  // namespace detached_thread_count

bool wait_for_detached_jobs(std::chrono::milliseconds limit) {
  Count& c = count();
  std::unique_lock lock(c.mutex);
  // A job that starts another raises the count before its own end lowers it, so zero is not seen
  // between.
  return c.ended.wait_for(lock, limit, [&] { return c.running == 0; });
}
