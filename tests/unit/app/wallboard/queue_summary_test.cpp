// The wallboard's department summaries, their colours and the grid of tiles.
#include <gtest/gtest.h>

#include "app/wallboard/queue_summary.h"

TEST(WallboardSummary, FromTheSnapshot) {
  // The unavailable member is left out of every total, so its paused and incall flags count for
  // nothing; the invalid one is left out as well. The member without a state counts towards
  // members but not towards available.
  Json q = Json::parse(R"({"queue": 600, "name": "Πωλήσεις", "waiting": 2, "max_wait": 59,
    "today": {"ans": 17, "un": 3.0, "n": 20, "sl": 15, "sl_secs": 30},
    "members": [
      {"state": "unavailable", "paused": true, "incall": true},
      {"state": "invalid"},
      {},
      {"state": "idle"},
      {"state": "idle", "incall": true},
      {"state": "idle", "paused": true, "incall": true},
      {"state": "idle", "paused": "true", "incall": 1},
      {"state": "busy"}, {"state": "hold"}, {"state": "inuse"}, {"state": "ringing"}]})");
  // The second argument is a number of seconds added to the longest wait: 59 + 1.5 = 60.5.
  QueueSummary s = queue_summary_from_json(q, 1.5);
  EXPECT_EQ(s.title, "600 - Πωλήσεις");
  EXPECT_DOUBLE_EQ(s.waiting, 2);
  EXPECT_DOUBLE_EQ(s.max_wait, 60.5);
  EXPECT_EQ(s.members, 9);
  EXPECT_EQ(s.available, 2) << "the idle one and the one whose flags are not booleans";
  EXPECT_EQ(s.paused, 1);
  // Two idle members with incall set to true, plus busy, hold and inuse. Ringing is not a call
  // yet, and the number 1 does not pass for true.
  EXPECT_EQ(s.in_call, 5);
  EXPECT_DOUBLE_EQ(s.ans, 17);
  EXPECT_DOUBLE_EQ(s.un, 3);
  EXPECT_DOUBLE_EQ(s.n, 20);
  EXPECT_DOUBLE_EQ(s.sl, 15);
  EXPECT_DOUBLE_EQ(s.sl_secs, 30);
  // 60.5 is red and 31.5, further down, is orange, so the limit lies between them. The subtitle
  // rounds 60.5 to 61 seconds, hence 1:01.
  EXPECT_EQ(waiting_color(s), wb_color::red);
  EXPECT_EQ(tile_subtitle(s), "σε αναμονή · μέγ. 1:01");

  q["max_wait"] = 30;
  s = queue_summary_from_json(q, 1.5);
  EXPECT_EQ(waiting_color(s), wb_color::orange);
  EXPECT_EQ(tile_subtitle(s), "σε αναμονή · μέγ. 0:32");
  q["max_wait"] = 3600;
  EXPECT_EQ(tile_subtitle(queue_summary_from_json(q, 0)), "σε αναμονή · μέγ. 1:00:00");

  // Nobody waiting: white, no duration, and no longest wait whatever the server sent.
  q["waiting"] = 0;
  q["max_wait"] = 500;
  s = queue_summary_from_json(q, 1.5);
  EXPECT_DOUBLE_EQ(s.max_wait, 0);
  EXPECT_EQ(waiting_color(s), wb_color::white);
  EXPECT_EQ(tile_subtitle(s), "σε αναμονή");
}

TEST(WallboardSummary, LenientReading) {
  // Values of the wrong type are dropped, not converted: waiting "3" reads as 0, and members given
  // as an object reads as none. With nobody waiting, the 4 added seconds must not show up as a
  // wait.
  QueueSummary s = queue_summary_from_json(Json::parse(R"({"queue": "7", "name": "", "waiting": "3", "members": {},
    "today": {"sl_secs": 0}})"), 4);
  EXPECT_EQ(s.title, "7");
  EXPECT_DOUBLE_EQ(s.waiting, 0);
  EXPECT_DOUBLE_EQ(s.max_wait, 0);
  EXPECT_EQ(s.members, 0);
  // Zero, text and a missing value all fall back to 20; a positive fraction such as 12.5 is kept.
  EXPECT_DOUBLE_EQ(s.sl_secs, 20);
  EXPECT_DOUBLE_EQ(queue_summary_from_json(Json::parse(R"({"today": {"sl_secs": "45"}})"), 0).sl_secs, 20);
  EXPECT_DOUBLE_EQ(queue_summary_from_json(Json::parse(R"({"today": 5})"), 0).sl_secs, 20);
  EXPECT_DOUBLE_EQ(queue_summary_from_json(Json::parse(R"({"today": {"sl_secs": 12.5}})"), 0).sl_secs, 12.5);
  EXPECT_EQ(queue_summary_from_json(Json(), 0).title, "");
  EXPECT_TRUE(member_is_online(Json::object()));
  EXPECT_FALSE(member_is_online(Json::parse(R"({"state": "invalid"})")));
}

TEST(WallboardSummary, AnswerColumnsColour) {
  EXPECT_EQ(unanswered_color(0), wb_color::white);
  EXPECT_EQ(unanswered_color(1), wb_color::orange);
}

TEST(WallboardGrid, Geometry) {
  struct Case {
    float avail;
    std::size_t count;
    std::size_t cols;
    float tile_w, scale;
  };
  // The row is the available width less 16, with gaps of 12: 1064 gives 1048, less three gaps is
  // 1012, and a quarter of that is 253. One tile gets one column however wide the row. The scale
  // is the width over 280, held between 0.8 and 1.6, so even the negative width gives 0.8.
  const Case cases[] = {
      {2000, 1, 1, 420, 1.5f},                 // capped at 420
      {1064, 4, 4, 253, 253.0f / 280},         // w = 1048
      {200, 3, 1, 184, 0.8f},                  // still one tile a row
      {2000, 12, 7, (1984 - 72) / 7.0f, (1984 - 72) / 7.0f / 280},
      {1064, 9, 4, 253, 253.0f / 280},
      {0, 2, 1, -16, 0.8f},
  };
  for (const auto& c : cases) {
    GridGeometry g = wallboard_grid_geometry(c.avail, c.count);
    EXPECT_EQ(g.cols, c.cols) << c.avail << "/" << c.count;
    EXPECT_FLOAT_EQ(g.tile_w, c.tile_w) << c.avail << "/" << c.count;
    EXPECT_FLOAT_EQ(tile_scale(g.tile_w), c.scale) << c.avail << "/" << c.count;
  }
  EXPECT_NEAR(tile_scale(253), 0.904, 0.001);
  EXPECT_FLOAT_EQ(tile_scale(1000), 1.6f);
}

TEST(WallboardGrid, TitleShortenedWithAnEllipsis) {
  // Measures one unit per character by skipping UTF-8 continuation bytes, so Greek letters count
  // once and the widths below can be checked by hand.
  auto chars = [](std::string_view s) {
    float n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
  };
  EXPECT_EQ(ellipsize("600 - Πωλήσεις", 14, chars), "600 - Πωλήσεις");
  // The ellipsis counts towards the limit: six characters of "600 - ", one letter and the ellipsis
  // make 8. At 0 the ellipsis is still returned, although it does not fit.
  EXPECT_EQ(ellipsize("600 - Πωλήσεις", 8, chars), "600 - Π…");
  EXPECT_EQ(ellipsize("Πωλήσεις", 0, chars), "…");
}
