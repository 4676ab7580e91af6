#include <gtest/gtest.h>

#include "app/dispatch.h"
#include "test_app.h"

namespace {
Json snapshot_of(const char* queues_json) { return Json::parse(std::string(R"({"queues":)") + queues_json + "}"); }
}  // namespace

TEST(LiveResults, WaitingKeysAndNewCallers) {
  TestApp t;
  t->live.live_in_flight = true;
  t.send(LiveLoaded{snapshot_of(R"([{"queue":"600","callers":[{"channel":"SIP/a-1","num":"210"}]}])")});
  poll_worker_results(*t);
  EXPECT_FALSE(t->live.live_in_flight);
  ASSERT_TRUE(t->wallboard.waiting_keys);
  EXPECT_EQ(*t->wallboard.waiting_keys, (std::unordered_set<std::string>{"600|SIP/a-1"}));

  // Channel missing: the number stands in; numbers become their JSON text.
  t.send(LiveLoaded{snapshot_of(R"([{"queue":600,"callers":[{"num":"69"},{"num":"69"},{"channel":42}]}])")});
  poll_worker_results(*t);
  EXPECT_EQ(*t->wallboard.waiting_keys, (std::unordered_set<std::string>{"600|69", "600|42"}));
  EXPECT_TRUE(t->live.live_error.empty());
}

TEST(LiveResults, FailedPollKeepsTheSnapshot) {
  TestApp t;
  t.send(LiveLoaded{snapshot_of("[]")});
  poll_worker_results(*t);
  auto at = t->live.live_snapshot_time;
  t.send(LiveLoaded{err(ApiErrorKind::NetworkError, "timeout")});
  poll_worker_results(*t);
  EXPECT_EQ(t->live.live_error, "Σφάλμα δικτύου: timeout");
  EXPECT_EQ(t->live.live_snapshot_time, at);
  EXPECT_EQ(t->live.live_snapshot, snapshot_of("[]"));
  t.send(LiveLoaded{snapshot_of("[]")});
  poll_worker_results(*t);
  EXPECT_TRUE(t->live.live_error.empty());
}

TEST(LiveResults, ActionOutcome) {
  TestApp t;
  t.send(LiveActionDone{Json::object()});
  poll_worker_results(*t);
  EXPECT_EQ(t->live.live_info, "✓ ");
  t.send(LiveActionDone{Json::parse(R"({"detail":"Έκλεισε"})")});
  poll_worker_results(*t);
  EXPECT_EQ(t->live.live_info, "✓ Έκλεισε");
  t->live.live_error = "";
  t.send(LiveActionDone{err(ApiErrorKind::ServerError, "δεν επιτρέπεται")});
  poll_worker_results(*t);
  EXPECT_EQ(t->live.live_info, "");
  EXPECT_EQ(t->live.live_error, "δεν επιτρέπεται");
}
