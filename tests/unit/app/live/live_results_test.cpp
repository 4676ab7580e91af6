#include <gtest/gtest.h>

#include <vector>

#include "app/dispatch.h"
#include "app/live/live.h"
#include "net/api_client.h"
#include "test_app.h"

namespace {
Json snapshot_of(const char* queues_json) { return Json::parse(std::string(R"({"queues":)") + queues_json + "}"); }

// What the user does and what comes back, in the order the frames apply it.
enum class LiveStep { Send, Refused, Refused401, Done, PollOk, PollFails };

// The live lines after a series of steps. Workers answer from the channel at once, so the
// poll an action's result forces is counted and no request leaves the test.
struct LiveLines {
  TestApp t;
  LiveLines() {
    refuse_worker_threads_for_tests(true);
    t->session.api = new_api_client("https://127.0.0.1:1/orvanta-api", {});
    t->session.logged_in = true;
  }
  ~LiveLines() { refuse_worker_threads_for_tests(false); }
  // The messages the step's own work queued, dropped; returns the polls among them.
  int forget_queued() {
    int polls = 0;
    while (auto m = t->result_receiver.try_recv()) {
      polls += std::holds_alternative<LiveLoaded>(m->payload);
      settle_worker_message(*t, m->payload);
    }
    return polls;
  }
  // Returns the polls the step started.
  int run(LiveStep s) {
    auto action_done = [&](Result<Json> r) {
      LiveActionDone m{std::move(r)};
      apply_live_action_done(*t, m);
    };
    auto loaded = [&](Result<Json> r) {
      t->live.live_in_flight = false;  // as the frame settles the reply first
      LiveLoaded m{std::move(r)};
      apply_live_loaded(*t, m);
    };
    switch (s) {
      case LiveStep::Send: send_live_action(t->live, job_context(*t), hangup_action("PJSIP/1")); break;
      case LiveStep::Refused: action_done(err(ApiErrorKind::ServerError, "Ήδη σε παύση")); break;
      case LiveStep::Refused401: action_done(err(ApiErrorKind::Unauthorized, "Δεν επιτρέπεται")); break;
      case LiveStep::Done: action_done(Json::parse(R"({"detail":"pause OK"})")); break;
      case LiveStep::PollOk: loaded(Json::parse(R"({"node":"pbx"})")); break;
      case LiveStep::PollFails: loaded(err(ApiErrorKind::NetworkError, "timeout")); break;
    }
    return forget_queued();
  }
};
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
  t.send(LiveActionDone{err(ApiErrorKind::ServerError, "δεν επιτρέπεται")});
  poll_worker_results(*t);
  EXPECT_EQ(t->live.live_info, "");
  EXPECT_EQ(t->live.live_action_error, "δεν επιτρέπεται");
  EXPECT_EQ(t->live.live_error, "");
}

// A call action's failure has a line of its own: only the user's next action clears it, so
// the poll its result forces a moment later no longer hides it. A poll's failure stays in
// the poll's line, cleared by the next good poll (and by sending an action), and both may
// be on screen at once.
TEST(LiveResults, AnActionsFailureStaysUntilTheNextAction) {
  using S = LiveStep;
  const std::string poll_failed = "Σφάλμα δικτύου: timeout";
  struct Case {
    const char* what;
    std::vector<LiveStep> steps;
    std::string poll_error, action_error, info;
  };
  const Case cases[] = {
      {"refused, then the forced poll answers", {S::Send, S::Refused, S::PollOk}, "", "Ήδη σε παύση", ""},
      {"refused with 401", {S::Send, S::Refused401, S::PollOk}, "", "Δεν επιτρέπεται", ""},
      {"a poll fails, then the action", {S::Send, S::PollFails, S::Refused}, poll_failed, "Ήδη σε παύση", ""},
      {"the action fails, then a poll", {S::Send, S::Refused, S::PollFails}, poll_failed, "Ήδη σε παύση", ""},
      {"the poll recovers", {S::Send, S::Refused, S::PollFails, S::PollOk}, "", "Ήδη σε παύση", ""},
      {"an earlier action's answer comes after", {S::Send, S::Send, S::Refused, S::Done}, "", "Ήδη σε παύση",
       "✓ pause OK"},
      {"the next action is sent", {S::Send, S::Refused, S::Send}, "", "", "Εκτέλεση…"},
      {"the next action succeeds", {S::Send, S::Refused, S::Send, S::Done, S::PollOk}, "", "", "✓ pause OK"},
      {"sending clears a poll's failure", {S::PollFails, S::Send}, "", "", "Εκτέλεση…"},
      {"an action's success leaves a poll's failure", {S::Send, S::PollFails, S::Done}, poll_failed, "",
       "✓ pause OK"},
  };
  for (const auto& c : cases) {
    LiveLines l;
    for (LiveStep s : c.steps) {
      bool answer = s == S::Refused || s == S::Refused401 || s == S::Done;
      EXPECT_EQ(l.run(s), answer ? 1 : 0) << c.what << ": an action's answer forces one poll";
    }
    const LiveState& live = l.t->live;
    EXPECT_EQ(live.live_error, c.poll_error) << c.what;
    EXPECT_EQ(live.live_action_error, c.action_error) << c.what;
    EXPECT_EQ(live.live_info, c.info) << c.what;
    EXPECT_TRUE(l.t->session.logged_in) << c.what << ": an action's 401 ends no session";
  }
}
