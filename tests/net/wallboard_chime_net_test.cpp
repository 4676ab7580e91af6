// The wallboard against the stand-in companion server: it polls the live snapshot by
// itself, and a caller who starts waiting in a shown department starts the chime (on SDL's
// silent driver); one in a hidden department does not.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/app.h"
#include "app/dispatch.h"
#include "app/session/login.h"
#include "app/shell/frame.h"
#include "app/shell/navigation.h"
#include "app_session.h"
#include "companion_process.h"
#include "net/api_client.h"
#include "platform/audio.h"

using namespace std::chrono_literals;

using nettest::Appdata;
using nettest::frames_until;

namespace {

const std::string kDemo = std::string(ORVANTA_TESTS_DIR) + "/fixtures/wallboard_demo";

Json fixture_snapshot() {
  std::ifstream in(kDemo + "/live.json", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return parse_json_or_null(text.str());
}

// The snapshot with one more caller waiting in department `queue`.
Json with_caller(Json snap, const std::string& queue, const std::string& channel) {
  for (auto& q : snap["queues"])
    if (q["queue"] == queue) {
      q["callers"].push_back(Json{{"pos", 9}, {"num", "6900000000"}, {"name", ""}, {"wait", 1}, {"channel", channel}});
      q["waiting"] = q["callers"].size();
    }
  return snap;
}

}  // namespace

TEST(WallboardChime, ANewCallerChimesAgainstTheServer) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  nettest::CompanionServer server(kDemo);
  ASSERT_TRUE(server.started());
  Appdata appdata;
  auto app = build_app();
  app->config.url = server.api_url();
  app->config.username = "maria";
  app->config.extra_pins = {server.fingerprint()};
  app->config.wb_hidden = {"603"};
  app->session.password = "secret";
  connect(*app);
  ASSERT_TRUE(frames_until(*app, [&] { return !app->session.connecting; }, true));
  ASSERT_TRUE(app->session.logged_in) << app->session.login_message;

  // Entering the wallboard polls at once; the first reply only remembers who waits.
  change_page(*app, Page::Wallboard);
  EXPECT_TRUE(app->live.live_in_flight);
  ASSERT_TRUE(frames_until(*app, [&] { return app->wallboard.waiting_keys.has_value(); }, true));
  EXPECT_TRUE(app->wallboard.waiting_keys->count("601|PJSIP/trunk-0000a1"));
  EXPECT_FALSE(app->wallboard.chime_player) << "the first reply never chimes";

  // A caller in the hidden department: remembered, silent.
  Json snap = with_caller(fixture_snapshot(), "603", "PJSIP/trunk-0000d1");
  ASSERT_TRUE(post_json(*app->session.api, "/_test/live", snap).ok());
  ASSERT_TRUE(frames_until(*app, [&] { return app->wallboard.waiting_keys->count("603|PJSIP/trunk-0000d1"); }, true));
  EXPECT_FALSE(app->wallboard.chime_player);

  // A caller in a shown department: the next timed poll brings it and the chime starts.
  snap = with_caller(snap, "600", "PJSIP/trunk-0000e1");
  ASSERT_TRUE(post_json(*app->session.api, "/_test/live", snap).ok());
  ASSERT_TRUE(frames_until(*app, [&] { return app->wallboard.chime_player.has_value(); }, true));
  EXPECT_EQ(app->wallboard.chime_player->label(), "chime");
  EXPECT_TRUE(app->wallboard.waiting_keys->count("600|PJSIP/trunk-0000e1"));
  EXPECT_EQ(app->live.live_snapshot, snap);
  EXPECT_TRUE(app->live.live_error.empty());

  app->wallboard.chime_player.reset();
  EXPECT_TRUE(finish_audio(30));
}
