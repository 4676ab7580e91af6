#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <utility>

#include "base/detached_thread.h"
#include "base/free_later.h"

namespace {
using namespace std::chrono_literals;

// Held by a job: its release waits for `go`, then marks it gone.
struct Held {
  std::shared_future<void> go;
  std::atomic<int>* gone = nullptr;
  Held(std::shared_future<void> g, std::atomic<int>* n) : go(std::move(g)), gone(n) {}
  Held(Held&& o) noexcept : go(std::move(o.go)), gone(std::exchange(o.gone, nullptr)) {}
  Held& operator=(Held&&) = delete;
  ~Held() {
    if (!gone) return;
    go.wait();
    ++*gone;
  }
};
}  // namespace

// A value a job holds, and a page it hands to the background freer (as the view worker does
// when it lets go of its page last): the wait ends only once each is freed.
TEST(DetachedThread, WaitEndsOnceEveryJobHasLetGoOfWhatItHeld) {
  ASSERT_TRUE(wait_for_detached_jobs(60s));  // what earlier tests left running
  for (bool handed_on : {false, true}) {
    SCOPED_TRACE(handed_on ? "handed to the background freer" : "held by the job");
    std::promise<void> go;
    std::shared_future<void> released = go.get_future().share();
    std::atomic<int> gone{0};
    std::atomic<bool> ran{false};
    if (handed_on) {
      ASSERT_TRUE(start_detached_thread([&] {
        free_in_background(Held(released, &gone));
        ran = true;
      }));
    } else {
      ASSERT_TRUE(start_detached_thread([&, h = Held(released, &gone)] { ran = true; }));
    }
    EXPECT_FALSE(wait_for_detached_jobs(50ms));
    go.set_value();
    EXPECT_TRUE(wait_for_detached_jobs(60s));
    EXPECT_TRUE(ran);
    EXPECT_EQ(gone, 1);
  }
}
