// The live view against the stand-in companion server, without a window: the forced poll
// on entering the page, a caller who starts waiting, a call action and the poll it
// forces, the in-flight guard on a slow reply, and a refused poll ending the session; a
// refused action whose error outlasts the poll it forces.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/actions.h"
#include "app/app.h"
#include "app/dispatch.h"
#include "app/live/action_bodies.h"
#include "app/live/snapshot.h"
#include "app/session/login.h"
#include "app/shell/frame.h"
#include "app/shell/navigation.h"
#include "app_session.h"
#include "companion_process.h"
#include "net/api_client.h"

using namespace std::chrono_literals;

using nettest::Appdata;
using nettest::frames_until;

namespace {
std::int64_t polls(const ApiClient& api) {
  auto r = get_json(api, "/_test/live/polls");
  return r.ok() ? as_int(member(r.value(), "count")) : -1;
}

bool has_caller(const Json& snapshot, const std::string& channel) {
  for (const auto& q : snap::queues(snapshot))
    for (const auto& c : snap::queue::callers(q))
      if (snap::caller::channel(c) == channel) return true;
  return false;
}
}  // namespace

TEST(LiveSession, PollsACallerAndAnAction) {
  nettest::CompanionServer server(ORVANTA_SOURCE_DIR "/demo");
  ASSERT_TRUE(server.started());
  Appdata appdata;
  auto app = build_app();
  ASSERT_TRUE(nettest::log_in(*app, server, "maria", "secret", true));
  ASSERT_TRUE(app->session.logged_in) << app->session.login_message;
  ASSERT_TRUE(frames_until(*app, [&] { return !app->reports.report_loading; }, true));
  auto api = app->session.api;

  // Entering the page polls at once.
  change_page(*app, Page::Live);
  EXPECT_TRUE(app->live.live_in_flight);
  ASSERT_TRUE(frames_until(*app, [&] { return !app->live.live_snapshot.is_null(); }, true));
  EXPECT_EQ(snap::node(app->live.live_snapshot), "pbx-athina");
  EXPECT_TRUE(app->live.live_error.empty());

  // A caller starts waiting; a later timed poll shows them.
  Json snapshot = app->live.live_snapshot;
  Json& queue = snapshot["queues"][0];
  queue["waiting"] = 3;
  queue["callers"].push_back({{"pos", 3}, {"num", "6900000001"}, {"name", "Νέος"}, {"wait", 1}, {"channel", "SIP/new-1"}});
  ASSERT_FALSE(has_caller(app->live.live_snapshot, "SIP/new-1"));
  ASSERT_TRUE(post_json(*api, "/_test/live", snapshot).ok());
  auto started = Clock::now();
  std::int64_t polls_before = polls(*api);
  ASSERT_TRUE(frames_until(*app, [&] { return has_caller(app->live.live_snapshot, "SIP/new-1"); }, true));
  double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  EXPECT_LE(polls(*api) - polls_before, static_cast<std::int64_t>(seconds / 2.0) + 1) << "no sooner than every 2 s";

  // A pause: its body reaches the server unchanged; its result forces a poll at once.
  ASSERT_TRUE(frames_until(*app, [&] { return !app->live.live_in_flight; }));
  const Json& m0 = snap::queue::members(snap::queues(app->live.live_snapshot)[0])[0];
  LiveCallAction pause = pause_action(snap::member_of::paused(m0), snap::queues(app->live.live_snapshot)[0], m0);
  Json body = live_action_body(pause);
  std::int64_t before_action = polls(*api);
  Actions actions;
  actions.emplace_back(LiveAction{act::SendLiveAction{pause}});
  apply_actions(*app, actions);
  EXPECT_EQ(app->live.live_info, "Εκτέλεση…");
  ASSERT_TRUE(frames_until(*app, [&] { return app->live.live_info != "Εκτέλεση…"; }));
  EXPECT_EQ(app->live.live_info, "✓ pause OK");
  EXPECT_TRUE(app->live.live_in_flight) << "the forced poll went out with the result";
  ASSERT_TRUE(frames_until(*app, [&] { return !app->live.live_in_flight; }));
  EXPECT_EQ(polls(*api), before_action + 1);
  auto sent = get_json(*api, "/_test/live/actions");
  ASSERT_TRUE(sent.ok());
  EXPECT_EQ(member(sent.value(), "items"), Json::array({body}));

  // A slow reply: switching pages while it runs starts no second request.
  ASSERT_TRUE(post_json(*api, "/_test/live/delay", Json{{"seconds", 1.5}}).ok());
  std::int64_t before_slow = polls(*api);
  change_page(*app, Page::Wallboard);
  ASSERT_TRUE(app->live.live_in_flight);
  change_page(*app, Page::Live);
  ASSERT_TRUE(frames_until(*app, [&] { return !app->live.live_in_flight; }));
  EXPECT_EQ(polls(*api), before_slow + 1);

  // A refused poll ends the session.
  ASSERT_TRUE(post_json(*api, "/_test/expire", Json::object()).ok());
  change_page(*app, Page::Wallboard);
  ASSERT_TRUE(frames_until(*app, [&] { return !app->session.logged_in; }));
  EXPECT_EQ(app->session.login_message, "Η συνεδρία έληξε. Συνδεθείτε ξανά.");
  EXPECT_FALSE(app->live.live_in_flight);
  EXPECT_TRUE(has_caller(app->live.live_snapshot, "SIP/new-1")) << "the last snapshot stays";
}

// The server refuses a pause (409, then 401): its error is still on the live page once the
// poll its result forces has answered, beside no poll error; the 401 ends no session.
TEST(LiveSession, ARefusedActionOutlastsItsPoll) {
  nettest::CompanionServer server(ORVANTA_SOURCE_DIR "/demo");
  ASSERT_TRUE(server.started());
  Appdata appdata;
  auto app = build_app();
  ASSERT_TRUE(nettest::log_in(*app, server, "maria", "secret", true));
  ASSERT_TRUE(app->session.logged_in) << app->session.login_message;
  auto api = app->session.api;
  change_page(*app, Page::Live);
  ASSERT_TRUE(frames_until(*app, [&] { return !app->live.live_snapshot.is_null() && !app->live.live_in_flight; }, true));

  struct Case {
    int status;
    const char* error;
  };
  for (const Case c : {Case{409, "Ο χρήστης είναι ήδη σε παύση"}, Case{401, "Δεν επιτρέπεται"}}) {
    ASSERT_TRUE(post_json(*api, "/_test/live/refuse", Json{{"status", c.status}, {"error", c.error}}).ok());
    ASSERT_TRUE(frames_until(*app, [&] { return !app->live.live_in_flight; }));
    const Json& queue = snap::queues(app->live.live_snapshot)[0];
    const Json& member0 = snap::queue::members(queue)[0];
    std::int64_t before = polls(*api);
    Actions actions;
    actions.emplace_back(LiveAction{act::SendLiveAction{pause_action(snap::member_of::paused(member0), queue, member0)}});
    apply_actions(*app, actions);
    ASSERT_TRUE(frames_until(*app, [&] { return app->live.live_info != "Εκτέλεση…"; })) << c.status;
    EXPECT_EQ(app->live.live_action_error, c.error) << c.status;
    EXPECT_EQ(app->live.live_info, "") << c.status;
    // The forced poll answers: the refusal stays, the poll's own line is empty.
    ASSERT_TRUE(frames_until(*app, [&] { return !app->live.live_in_flight && polls(*api) > before; })) << c.status;
    EXPECT_EQ(app->live.live_action_error, c.error) << c.status;
    EXPECT_EQ(app->live.live_error, "") << c.status;
    EXPECT_TRUE(app->session.logged_in) << c.status;
  }
}
