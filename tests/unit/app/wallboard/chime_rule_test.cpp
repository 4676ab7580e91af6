// When the wallboard chimes: a new caller waiting in a shown department, never on the first
// reply, never for a hidden department; the sound option's switch chimes once. Sounds go
// to SDL's silent drivers ("dummy" takes one device at a time, "disk" writes to a file).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/actions.h"
#include "app/call_detail/play_audio.h"
#include "app/wallboard/chime.h"
#include "app/wallboard/chime_rule.h"
#include "test_app.h"
#include "test_env.h"

namespace {

using namespace std::chrono_literals;

template <class F>
bool wait_for_chime(F ready) {
  auto until = std::chrono::steady_clock::now() + 60s;
  while (!ready()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

// Departments by id, each with the channels of its waiting callers.
Json snapshot(std::initializer_list<std::pair<const char*, std::vector<const char*>>> queues) {
  Json qs = Json::array();
  for (const auto& [id, channels] : queues) {
    Json callers = Json::array();
    for (const char* c : channels) callers.push_back(Json{{"channel", c}, {"num", "2100000000"}});
    qs.push_back(Json{{"queue", id}, {"callers", callers}});
  }
  return Json{{"queues", qs}};
}

class ChimeRule : public ::testing::Test {
 protected:
  void use_driver(const char* name) {
    wb.chime_player.reset();
    ASSERT_TRUE(finish_audio(30));
    test_env::set("SDL_AUDIODRIVER", name);
  }
  void SetUp() override { use_driver("dummy"); }
  void TearDown() override {
    wb.chime_player.reset();
    EXPECT_TRUE(finish_audio(30));
    test_env::set("SDL_AUDIODRIVER", "dummy");
    test_env::unset("SDL_DISKAUDIOFILE");
  }
  // Applies a reply; true when it started a chime. The chime before is dropped and its
  // device closed first, so the dummy driver can open the next.
  bool reply(const Json& snap) {
    wb.chime_player.reset();
    EXPECT_TRUE(finish_audio(30));
    apply_chime_rule(wb, config, snap);
    return wb.chime_player.has_value();
  }
  WallboardState wb;
  Config config;
};

}  // namespace

TEST_F(ChimeRule, NewCallersInShownDepartments) {
  config.wb_hidden = {"602"};
  EXPECT_FALSE(reply(snapshot({{"600", {"a"}}, {"601", {"b"}}}))) << "the first reply never chimes";
  ASSERT_TRUE(wb.waiting_keys);
  EXPECT_FALSE(reply(snapshot({{"600", {"a"}}, {"601", {"b"}}}))) << "the same callers";
  EXPECT_FALSE(reply(snapshot({{"600", {"a"}}}))) << "a caller left";
  ASSERT_TRUE(reply(snapshot({{"600", {"a", "c"}}}))) << "a new caller";
  EXPECT_EQ(wb.chime_player->label(), "chime");
  EXPECT_TRUE(reply(snapshot({{"600", {"a"}}, {"601", {"b"}}}))) << "one who left comes back";
  EXPECT_FALSE(reply(snapshot({{"600", {"a"}}, {"601", {"b"}}, {"602", {"h"}}}))) << "hidden";
  EXPECT_FALSE(reply(snapshot({{"600", {"a"}}, {"601", {"b"}}, {"602", {"h", "i"}}}))) << "hidden, a second";
  EXPECT_TRUE(reply(snapshot({{"600", {"a", "h"}}, {"601", {"b"}}}))) << "moved from hidden to shown";
  EXPECT_FALSE(reply(snapshot({{"602", {"a", "h"}}, {"601", {"b"}}}))) << "moved from shown to hidden";
  EXPECT_TRUE(reply(snapshot({{"602", {"a", "h"}}, {"601", {"b2"}}}))) << "a changed channel is a new key";
  // A department shown again does not chime for those who waited while it was hidden.
  config.wb_hidden.clear();
  EXPECT_FALSE(reply(snapshot({{"602", {"a", "h"}}, {"601", {"b2"}}})));
}

TEST_F(ChimeRule, KeysWithoutChannelAndBrokenReplies) {
  EXPECT_FALSE(reply(Json::parse(R"({"queues": [{"queue": "600", "callers": []}]})")));
  // Neither channel nor number: both share "600|", so one new key.
  EXPECT_TRUE(reply(Json::parse(R"({"queues": [{"queue": "600", "callers": [{}, {"channel": ""}]}]})")));
  EXPECT_EQ(*wb.waiting_keys, (std::unordered_set<std::string>{"600|"}));
  EXPECT_FALSE(reply(Json::parse(R"({"queues": [{"queue": "600", "callers": [{"num": null}]}]})")));
  // A reply without departments forgets everyone, so the next caller chimes.
  EXPECT_FALSE(reply(Json::parse(R"([1, 2])")));
  EXPECT_TRUE(wb.waiting_keys->empty());
  EXPECT_TRUE(reply(Json::parse(R"({"queues": [{"queue": "600", "callers": [{}]}]})")));
}

TEST_F(ChimeRule, SoundOffStillFollowsTheCallers) {
  config.wb_chime = false;
  EXPECT_FALSE(reply(snapshot({{"600", {}}})));
  EXPECT_FALSE(reply(snapshot({{"600", {"a"}}})));
  EXPECT_EQ(*wb.waiting_keys, (std::unordered_set<std::string>{"600|a"}));
  config.wb_chime = true;
  EXPECT_FALSE(reply(snapshot({{"600", {"a"}}}))) << "switching on does not chime for those already waiting";
}

TEST_F(ChimeRule, SwitchingTheSoundOnChimesOnce) {
  TestApp t;
  App& app = *t;
  Actions actions{act::SaveWallboardChoices{}, act::PlayChime{}};
  apply_actions(app, actions);
  ASSERT_TRUE(app.wallboard.chime_player);
  EXPECT_EQ(app.wallboard.chime_player->label(), "chime");
  EXPECT_FALSE(app.wallboard.waiting_keys) << "the toolbar's chime is no reply";
  app.wallboard.chime_player.reset();
}

TEST_F(ChimeRule, ANewChimeReplacesTheOneBefore) {
  use_driver("disk");
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("orvanta_chime_" + test_env::pid());
  std::filesystem::create_directories(dir);
  test_env::set("SDL_DISKAUDIOFILE", dir / "a.raw");
  apply_chime_rule(wb, config, snapshot({{"600", {}}}));
  apply_chime_rule(wb, config, snapshot({{"600", {"a"}}}));
  ASSERT_TRUE(wb.chime_player);
  ASSERT_TRUE(wait_for_chime([&] { return wb.chime_player->position() > 0.4; }));
  test_env::set("SDL_DISKAUDIOFILE", dir / "b.raw");
  apply_chime_rule(wb, config, snapshot({{"600", {"a", "b"}}}));
  ASSERT_TRUE(wb.chime_player);
  EXPECT_LT(wb.chime_player->position(), 0.4) << "the new chime starts from its beginning";
  EXPECT_FALSE(wb.chime_player->is_empty());
  wb.chime_player.reset();
  ASSERT_TRUE(finish_audio(30));
  std::filesystem::remove_all(dir);
}

TEST_F(ChimeRule, AChimeWhileOneSoundsReplacesItOnASingleOutput) {
  // The dummy driver opens one device at a time: the chime before gives its device back
  // before the new one opens its own.
  apply_chime_rule(wb, config, snapshot({{"600", {}}}));
  apply_chime_rule(wb, config, snapshot({{"600", {"a"}}}));
  ASSERT_TRUE(wb.chime_player);
  ASSERT_TRUE(wait_for_chime([&] { return wb.chime_player->position() > 0.1; }));
  apply_chime_rule(wb, config, snapshot({{"600", {"a", "b"}}}));
  ASSERT_TRUE(wb.chime_player) << "the new chime starts";
  EXPECT_LT(wb.chime_player->position(), 0.1) << "from its beginning";
  EXPECT_FALSE(wb.chime_player->is_empty());
  EXPECT_EQ(*wb.waiting_keys, (std::unordered_set<std::string>{"600|a", "600|b"}));
}

TEST_F(ChimeRule, AFailedChimeIsSilent) {
  // Another sound, paused, holds the dummy driver's one output: the chime cannot open one,
  // and nothing is shown.
  apply_chime_rule(wb, config, snapshot({{"600", {}}}));
  auto other = play_audio_bytes(build_chime_wav(), "17.2");
  ASSERT_TRUE(std::holds_alternative<AudioPlayer>(other)) << std::get<std::string>(other);
  std::get<AudioPlayer>(other).set_paused(true);
  apply_chime_rule(wb, config, snapshot({{"600", {"a", "b"}}}));
  EXPECT_FALSE(wb.chime_player);
  EXPECT_EQ(*wb.waiting_keys, (std::unordered_set<std::string>{"600|a", "600|b"}));
  // The other sound ends; the next new caller chimes.
  std::get<AudioPlayer>(other).set_paused(false);
  ASSERT_TRUE(wait_for_chime([&] { return std::get<AudioPlayer>(other).is_empty(); }));
  apply_chime_rule(wb, config, snapshot({{"600", {"a", "b", "c"}}}));
  EXPECT_TRUE(wb.chime_player);

  // No output at all: nothing plays, nothing fails.
  wb.chime_player.reset();
  other = std::string();
  use_driver("no_such_driver");
  apply_chime_rule(wb, config, snapshot({{"600", {"c"}}}));
  EXPECT_FALSE(wb.chime_player);
  EXPECT_EQ(*wb.waiting_keys, (std::unordered_set<std::string>{"600|c"}));
}
