// The call window against the stand-in companion server, without a window: a linked cell
// opens the call, its legs and events arrive, the recording is downloaded and plays on
// SDL's silent dummy driver.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "app/actions.h"
#include "app/app.h"
#include "app/call_detail/recording_row.h"
#include "app/dispatch.h"
#include "app/session/login.h"
#include "app_session.h"
#include "companion_process.h"
#include "net/api_client.h"

using namespace std::chrono_literals;

using nettest::Appdata;
using nettest::frames_until;

namespace {

void act_on(App& app, CallAction a) {
  Action action = std::move(a);
  apply_action(app, action);
}

std::size_t demo_count(const char* key) {
  std::ifstream in(ORVANTA_SOURCE_DIR "/demo/detail.json");
  Json j = Json::parse(in, nullptr, false);
  return list(j, key).size();
}

}  // namespace

TEST(CallWindowSession, OpenDetailsDownloadAndPlay) {
  nettest::CompanionServer server(ORVANTA_SOURCE_DIR "/demo");
  ASSERT_TRUE(server.started());
  Appdata appdata;
  ASSERT_TRUE(finish_audio(30));
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto app = build_app();
  ASSERT_TRUE(nettest::log_in(*app, server, "maria", "secret"));
  ASSERT_TRUE(app->session.logged_in) << app->session.login_message;
  CallState& c = app->call;

  // A call link: legs and events, the recording offered but not fetched.
  act_on(*app, act::OpenCallLink{"1710407642.57"});
  ASSERT_TRUE(c.open_call);
  ASSERT_TRUE(frames_until(*app, [&] { return c.open_call->reply || !c.open_call->error.empty(); }));
  ASSERT_TRUE(c.open_call->reply) << c.open_call->error;
  ASSERT_TRUE(c.open_call->tables);
  EXPECT_EQ(c.open_call->tables->first.rows.size(), demo_count("legs"));
  EXPECT_EQ(c.open_call->tables->second.rows.size(), demo_count("events"));
  EXPECT_EQ(c.open_call->tables->second.rows[1][3].text, "Είσοδος στο τμήμα");
  RecordingRow row = recording_row(*c.open_call->reply, c.open_call->recording_loading, std::nullopt);
  EXPECT_EQ(row.kind, RecordingRowKind::Playable);
  EXPECT_EQ(row.note, "16 KB");
  EXPECT_FALSE(c.open_call->recording_loading);

  // Play: downloaded, kept and playing under the call's id.
  act_on(*app, act::CallWindowRequests{.play = true});
  ASSERT_TRUE(c.open_call->recording_loading);
  ASSERT_TRUE(frames_until(*app, [&] { return !c.open_call->recording_loading; }));
  EXPECT_EQ(c.open_call->error, "");
  ASSERT_TRUE(c.open_call->recording);
  EXPECT_EQ(c.open_call->recording->name, "1710407642.57.wav");
  ASSERT_TRUE(c.recording_player);
  EXPECT_EQ(c.recording_player->label(), "1710407642.57");
  EXPECT_DOUBLE_EQ(*c.recording_player->total_duration(), 1.0);
  auto deadline = Clock::now() + 60s;
  while (c.recording_player->position() <= 0.0 && Clock::now() < deadline) std::this_thread::sleep_for(5ms);
  EXPECT_GT(c.recording_player->position(), 0.0);
  act_on(*app, act::CallWindowRequests{.stop = true});
  EXPECT_FALSE(c.recording_player);
  ASSERT_TRUE(finish_audio(30));

  // A recording link whose id only survives whole when encoded as one path segment:
  // it plays after its details arrive, and the saved name is a plain base name.
  const std::string odd = "ουρά/1 #2?";
  act_on(*app, act::OpenCallLink{"rec:" + odd});
  EXPECT_TRUE(c.open_call->recording_only);
  ASSERT_TRUE(frames_until(*app, [&] { return c.recording_player || !c.open_call->error.empty(); }));
  EXPECT_EQ(c.open_call->error, "");
  ASSERT_TRUE(c.recording_player);
  EXPECT_EQ(c.recording_player->label(), odd);
  ASSERT_TRUE(c.open_call->recording);
  EXPECT_EQ(c.open_call->recording->name, odd + ".wav");
  EXPECT_EQ(recording_file_name(c.open_call->recording->name, c.open_call->id), "1 #2_.wav");
  act_on(*app, act::CallWindowRequests{.closed = true});
  EXPECT_FALSE(c.open_call || c.recording_player);
  ASSERT_TRUE(finish_audio(30));

  // No recording: nothing is downloaded. An unknown call: the server's text.
  act_on(*app, act::OpenCallLink{"rec:1710407642.58"});
  ASSERT_TRUE(frames_until(*app, [&] { return c.open_call->reply.has_value(); }));
  EXPECT_FALSE(c.open_call->recording_loading);
  EXPECT_EQ(recording_row(*c.open_call->reply, false, std::nullopt).kind, RecordingRowKind::Missing);
  act_on(*app, act::OpenCallLink{"1710407642.99"});
  ASSERT_TRUE(frames_until(*app, [&] { return !c.open_call->error.empty(); }));
  EXPECT_EQ(c.open_call->error, "Η κλήση δεν βρέθηκε");
  EXPECT_FALSE(c.open_call->reply);
  act_on(*app, act::OpenCallLink{"rec:1710407642.99"});
  act_on(*app, act::CallWindowRequests{.play = true});  // before any reply: a 404 as well
  ASSERT_TRUE(frames_until(*app, [&] { return !c.open_call->recording_loading; }));
  EXPECT_EQ(c.open_call->error, "Η κλήση δεν βρέθηκε");
  EXPECT_FALSE(c.recording_player);
  EXPECT_TRUE(finish_audio(30));
}
