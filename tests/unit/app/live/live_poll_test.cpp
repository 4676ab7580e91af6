// Live polling by the clock: one request at a time, whole seconds from start to start,
// forced polls, the snapshot's age and the times that count on from it, and how poll
// and action results change the live state.
#include <gtest/gtest.h>

#include "app/dispatch.h"
#include "app/live/live.h"
#include "net/api_client.h"
#include "test_app.h"

using namespace std::chrono_literals;

namespace {
// Jobs answer at once from the channel instead of a thread: no request leaves the test.
struct NoWorkerThreads {
  NoWorkerThreads() { refuse_worker_threads_for_tests(true); }
  ~NoWorkerThreads() { refuse_worker_threads_for_tests(false); }
};

struct Poller {
  NoWorkerThreads refused;
  TestApp t;
  Instant t0 = Clock::now();
  Poller() {
    t->session.api = new_api_client("https://127.0.0.1:1/orvanta-api", {});
    t->live.live_last_request = t0 - 60s;
  }
  // Polls at t0 + offset, then counts the polls started (and leaves them unsettled).
  int poll_at(std::chrono::nanoseconds offset, bool force = false) {
    poll_live(t->live, job_context(*t), force, t0 + offset);
    return drain();
  }
  int drain() {
    int n = 0;
    while (auto m = t->result_receiver.try_recv()) {
      n += std::holds_alternative<LiveLoaded>(m->payload);
      settle_worker_message(*t, m->payload);  // the reply came: the flag goes
    }
    return n;
  }
};
}  // namespace

TEST(LivePoll, WholeSecondsFromStartToStart) {
  Poller p;
  EXPECT_EQ(p.poll_at(0s), 1) << "the last start lies 60 s back: the first poll is due at once";
  EXPECT_EQ(p.t->live.live_last_request, p.t0);
  struct Case {
    std::chrono::nanoseconds after;
    int polls;
  };
  const Case cases[] = {{1999ms, 0}, {1999999999ns, 0}, {2000ms, 1}};
  for (const auto& c : cases) {
    p.t->live.live_last_request = p.t0;
    EXPECT_EQ(p.poll_at(c.after), c.polls) << c.after.count();
  }
  EXPECT_EQ(p.t->live.live_last_request, p.t0 + 2s) << "the start is what counts, not the reply";
}

TEST(LivePoll, AFutureInstantWaitsUnlessForced) {
  Poller p;
  p.t->live.live_last_request = p.t0 + 5s;
  EXPECT_EQ(p.poll_at(0s), 0);
  EXPECT_EQ(p.poll_at(4s), 0);
  EXPECT_EQ(p.poll_at(0s, true), 1);
  EXPECT_EQ(p.t->live.live_last_request, p.t0);
}

TEST(LivePoll, ForcedPollsStillWaitForTheRunningOne) {
  Poller p;
  p.t->live.live_last_request = p.t0;
  EXPECT_EQ(p.poll_at(100ms, true), 1) << "forced: the 2 s do not apply";
  // A poll whose reply has not come keeps every other poll back, forced or timed.
  poll_live(p.t->live, job_context(*p.t), true, p.t0 + 200ms);
  ASSERT_TRUE(p.t->live.live_in_flight);
  for (auto at : {300ms, 5000ms})
    for (bool force : {false, true}) {
      poll_live(p.t->live, job_context(*p.t), force, p.t0 + at);
      EXPECT_EQ(p.t->live.live_last_request, p.t0 + 200ms);
    }
  EXPECT_EQ(p.drain(), 1) << "never two requests at once";
}

TEST(LivePoll, AnEarlierSessionsReplyFreesTheNextPoll) {
  Poller p;
  poll_live(p.t->live, job_context(*p.t), true, p.t0);
  auto msg = p.t->result_receiver.try_recv();
  ASSERT_TRUE(msg);
  Json before = Json::parse(R"({"node":"a"})");
  p.t->live.live_snapshot = before;
  p.t->session.session += 1;  // logged out and in again while the poll ran
  p.t->result_sender.send(WorkerMessage{msg->session, LiveLoaded{Json::parse(R"({"node":"old"})")}});
  poll_worker_results(*p.t);
  EXPECT_FALSE(p.t->live.live_in_flight);
  EXPECT_EQ(p.t->live.live_snapshot, before) << "its payload is dropped";
  EXPECT_EQ(p.poll_at(0s, true), 1);
}

TEST(LivePoll, NothingWithoutAClient) {
  Poller p;
  p.t->session.api.reset();
  EXPECT_EQ(p.poll_at(0s, true), 0);
  EXPECT_FALSE(p.t->live.live_in_flight);
  EXPECT_EQ(p.t->live.live_last_request, p.t0 - 60s) << "nothing changes";
}

TEST(LivePoll, AnActionResultForcesAPoll) {
  Poller p;
  p.t->live.live_last_request = Clock::now();  // a poll started a moment ago
  LiveActionDone ok{Json::parse(R"({"detail":"ok"})")};
  apply_live_action_done(*p.t, ok);
  EXPECT_TRUE(p.t->live.live_in_flight) << "the forced poll went out at once";
  EXPECT_EQ(p.t->live.live_info, "✓ ok");
  // While that poll runs, the next action result starts none.
  LiveActionDone failed{err(ApiErrorKind::ServerError, "όχι")};
  apply_live_action_done(*p.t, failed);
  EXPECT_EQ(p.t->live.live_info, "");
  EXPECT_EQ(p.t->live.live_action_error, "όχι");
  EXPECT_EQ(p.t->live.live_error, "") << "the poll's own line";
  EXPECT_EQ(p.drain(), 1);
}

TEST(LiveSend, ActionsShowTheirProgressAndNeedAClient) {
  Poller p;
  p.t->live.live_error = "παλιό";
  p.t->live.live_action_error = "απορρίφθηκε";
  send_live_action(p.t->live, job_context(*p.t), hangup_action("PJSIP/1"));
  EXPECT_EQ(p.t->live.live_info, "Εκτέλεση…");
  EXPECT_EQ(p.t->live.live_error, "");
  EXPECT_EQ(p.t->live.live_action_error, "");
  EXPECT_FALSE(p.t->live.live_in_flight) << "actions have no in-flight guard";
  auto m = p.t->result_receiver.try_recv();
  ASSERT_TRUE(m);
  EXPECT_TRUE(std::holds_alternative<LiveActionDone>(m->payload));

  p.t->session.api.reset();
  p.t->live.live_info = "✓ ";
  p.t->live.live_error = "x";
  p.t->live.live_action_error = "y";
  send_live_action(p.t->live, job_context(*p.t), hangup_action("PJSIP/1"));
  EXPECT_EQ(p.t->live.live_info, "✓ ") << "dropped: nothing changes";
  EXPECT_EQ(p.t->live.live_error, "x");
  EXPECT_EQ(p.t->live.live_action_error, "y");
  EXPECT_FALSE(p.t->result_receiver.try_recv());
}

TEST(LiveAge, FromTheSnapshotsArrival) {
  LiveState l;
  Instant t0 = Clock::now();
  l.live_snapshot_time = t0;
  EXPECT_DOUBLE_EQ(live_age(l, t0 + 1500ms), 1.5);
  EXPECT_DOUBLE_EQ(live_age(l, t0), 0.0);
  EXPECT_DOUBLE_EQ(live_age(l, t0 - 3s), 0.0) << "a clock before the arrival gives no age";
  EXPECT_EQ(age_text(0.0), "0″");
  EXPECT_EQ(age_text(12.4), "12″");
  EXPECT_EQ(age_text(12.6), "13″");
}

TEST(LiveAge, AddedToEveryRunningTime) {
  // "secs" of a call and of a ring-group call, "wait" of a caller: snapshot seconds + age.
  struct Case {
    double seconds, age;
    const char* text;
  };
  const Case cases[] = {{65, 1.6, "1:07"}, {59.4, 0.0, "0:59"},     {59.4, 0.2, "1:00"},
                        {3599.4, 0, "59:59"}, {3599.5, 0, "1:00:00"}, {3599.6, 0, "1:00:00"},
                        {-5, 1, "0:00"},     {7325, 0.4, "2:02:05"}};
  for (const auto& c : cases) EXPECT_EQ(running_text(c.seconds, c.age), c.text) << c.seconds << " + " << c.age;
  EXPECT_DOUBLE_EQ(running_seconds(10, 2.5), 12.5);

  // The longest wait of a department grows only while callers wait.
  EXPECT_DOUBLE_EQ(live_max_wait(Json::parse(R"({"waiting":2,"max_wait":59})"), 1.5), 60.5);
  EXPECT_DOUBLE_EQ(live_max_wait(Json::parse(R"({"waiting":0,"max_wait":59})"), 1.5), 0.0);
  EXPECT_DOUBLE_EQ(live_max_wait(Json::parse(R"({"max_wait":59})"), 1.5), 0.0);
  EXPECT_DOUBLE_EQ(live_max_wait(Json::parse(R"({"waiting":"2","max_wait":59})"), 1.5), 0.0);
  EXPECT_DOUBLE_EQ(live_max_wait(Json::parse(R"({"waiting":1.0,"max_wait":"9"})"), 1.5), 1.5);
}

TEST(LiveResults, ASuccessResetsTheAgeAndKeepsTheResultLine) {
  TestApp t;
  t->live.live_snapshot_time = Clock::now() - 30s;
  t->live.live_error = "Σφάλμα δικτύου: x";
  t->live.live_info = "✓ ok";
  t.send(LiveLoaded{Json::parse("[1,2]")});
  poll_worker_results(*t);
  EXPECT_EQ(t->live.live_snapshot, Json::parse("[1,2]")) << "a reply that is no object is still kept";
  EXPECT_LT(live_age(t->live, Clock::now()), 5.0);
  EXPECT_EQ(t->live.live_error, "");
  EXPECT_EQ(t->live.live_info, "✓ ok");
}
