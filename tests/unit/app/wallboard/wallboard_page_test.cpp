// The wallboard page's rules: shown departments, the hidden list, the header's texts, the
// toolbar's placement, the saved choices and the full-screen mode.
#include <gtest/gtest.h>

#include "app/actions.h"
#include "app/shell/frame.h"
#include "app/live/live.h"
#include "app/wallboard/wallboard_page.h"
#include "test_app.h"

namespace {
const Json kQueues = Json::parse(R"([{"queue": "600", "name": "Πωλήσεις"}, {"queue": 601, "name": "Τεχνική"},
                                     {"queue": "602"}])");
}

TEST(WallboardPage, ShownDepartments) {
  std::vector<std::string> hidden = {"601", "999"};
  EXPECT_TRUE(queue_is_visible(hidden, kQueues[0]));
  EXPECT_FALSE(queue_is_visible(hidden, kQueues[1])) << "a number id is compared by its text";
  EXPECT_TRUE(queue_is_visible({" 600", "600 ", "6OO"}, kQueues[0])) << "byte for byte";
  auto shown = visible_queues(kQueues, hidden);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], &kQueues[0]);
  EXPECT_EQ(shown[1], &kQueues[2]);
  auto summaries = wallboard_summaries(kQueues, hidden, 0);
  ASSERT_EQ(summaries.size(), 2u);
  EXPECT_EQ(summaries[0].title, "600 - Πωλήσεις");
  EXPECT_EQ(summaries[1].title, "602");

  EXPECT_EQ(queue_filter_text(kQueues, {}), "Τμήματα: όλα");
  EXPECT_EQ(queue_filter_text(kQueues, hidden), "Τμήματα: 2 από 3");
  EXPECT_EQ(queue_filter_text(kQueues, {"600", "601", "602"}), "Τμήματα: 0 από 3");
  EXPECT_TRUE(wallboard_summaries(kQueues, {"600", "601", "602"}, 0).empty());
  EXPECT_EQ(queue_filter_text(Json::array(), {"600"}), "Τμήματα: όλα");
  EXPECT_EQ(queue_choice_text(kQueues[1]), "601 - Τεχνική");
  EXPECT_EQ(queue_choice_text(kQueues[2]), "602 - ");

  // The snapshot's departments: its "queues" array, or none.
  EXPECT_EQ(wallboard_queues(Json::parse(R"({"queues": [1, 2]})")).size(), 2u);
  EXPECT_TRUE(wallboard_queues(Json::parse(R"({"queues": {"a": 1}})")).empty());
  EXPECT_TRUE(wallboard_queues(Json::array({1})).empty());
  EXPECT_TRUE(wallboard_queues(Json()).empty());
  EXPECT_DOUBLE_EQ(wallboard_now(Json::parse(R"({"ts": 1000})"), 2.5), 1002.5);
  EXPECT_DOUBLE_EQ(wallboard_now(Json::parse(R"({"ts": "1000"})"), 2.5), 2.5);
}

TEST(WallboardPage, HiddenListEdits) {
  std::vector<std::string> hidden = {"600", "gone", "600"};
  set_queue_shown(hidden, "601", false);
  EXPECT_EQ(hidden, (std::vector<std::string>{"600", "gone", "600", "601"}));
  set_queue_shown(hidden, "600", true);
  EXPECT_EQ(hidden, (std::vector<std::string>{"gone", "601"})) << "every copy goes; unknown ids stay";
  set_queue_shown(hidden, "600", true);
  EXPECT_EQ(hidden, (std::vector<std::string>{"gone", "601"}));
}

TEST(WallboardPage, HeaderTexts) {
  EXPECT_EQ(wallboard_age_text(0), "σήμερα · ενημέρωση πριν 0″");
  EXPECT_EQ(wallboard_age_text(2.4), "σήμερα · ενημέρωση πριν 2″");
  EXPECT_EQ(wallboard_age_text(2.6), "σήμερα · ενημέρωση πριν 3″");
  Instant t0 = Clock::now();
  LiveState l;
  l.live_snapshot_time = t0;
  EXPECT_DOUBLE_EQ(live_age(l, t0), 0);
  l.live_snapshot_time = t0 + std::chrono::seconds(5);
  EXPECT_DOUBLE_EQ(live_age(l, t0), 0) << "an arrival ahead of the clock";
  l.live_snapshot_time = t0;
  EXPECT_DOUBLE_EQ(live_age(l, t0 + std::chrono::milliseconds(1500)), 1.5);
}

TEST(WallboardPage, ToolbarFromTheRightEdge) {
  // Added rightmost first: the full-screen button, the sound, "Αναλυτικά", "Μέλη", the drop-down.
  auto x = right_to_left(1000, {100, 60, 80, 50, 170}, 8);
  EXPECT_EQ(x, (std::vector<float>{900, 832, 744, 686, 508}));
}

namespace {
// The header's parts about as wide as the program draws them: the full-screen button, the
// sound, "Αναλυτικά", "Μέλη", the drop-down; the heading ("Πίνακας…" the least of it beside
// the age), the age text, the spinner.
HeaderRowWidths header_widths(float row, float title, float age) {
  return {.row = row,
          .spacing = 8,
          .title = title,
          .title_least = 95,
          .age = age,
          .spinner = 20,
          .controls = {118, 78, 96, 62, 170}};
}
// The row of a window that wide: without the navigation (250) and the page's margins (8 each),
// or on the whole screen.
float row_width(float window_w, bool full_screen) { return window_w - (full_screen ? 0 : 250) - 16; }
}  // namespace

TEST(WallboardPage, HeaderRowAtEachWidth) {
  struct Case {
    float window_w;
    bool full_screen;
    float title, age;      // whole widths; age 0: before the first reply
    float title_w, age_w;  // what they get
    bool age_below;        // the age on the line under the heading
    float toolbar_left;    // the drop-down's left edge
  };
  const Case cases[] = {
      // The smallest window: the age under the heading, whole; the heading cut before the toolbar.
      {980, false, 184, 176, 150, 176, true, 158},
      {980, false, 184, 0, 122, 0, false, 158},   // no age yet: the heading has the row
      {980, false, 40, 60, 40, 60, false, 158},   // short texts side by side
      {980, false, 184, 900, 150, 686, true, 158},  // an age wider than the row itself is cut
      // The age beside the heading would leave less than "Πίνακας…": under it, both whole.
      {1100, false, 184, 176, 184, 176, true, 278},
      {1200, false, 184, 176, 158, 176, false, 378},  // beside it: the heading gives way
      {1360, false, 184, 176, 184, 176, false, 538},  // everything whole
      {1360, false, 400, 180, 314, 180, false, 538},
      {1920, false, 900, 400, 654, 400, false, 1098},
      {1920, true, 184, 176, 184, 176, false, 1348},
      {1920, true, 2000, 180, 1124, 180, false, 1348},
  };
  for (const Case& c : cases) {
    const float row = row_width(c.window_w, c.full_screen);
    const HeaderRow r = wallboard_header_row(header_widths(row, c.title, c.age));
    const std::string what = std::to_string(static_cast<int>(c.window_w)) + (c.full_screen ? " full screen" : "") +
                             ", heading " + std::to_string(static_cast<int>(c.title)) + ", age " +
                             std::to_string(static_cast<int>(c.age));
    EXPECT_FLOAT_EQ(r.title_w, c.title_w) << what;
    EXPECT_FLOAT_EQ(r.age_w, c.age_w) << what;
    EXPECT_EQ(r.age_below, c.age_below) << what;
    ASSERT_EQ(r.control_x.size(), 5u) << what;
    EXPECT_FLOAT_EQ(r.control_x[4], c.toolbar_left) << what;
    // The full-screen button rightmost, ending at the row's end; the others left of it in turn.
    EXPECT_FLOAT_EQ(r.control_x[0] + 118, row) << what;
    for (std::size_t i = 1; i < 5; ++i) EXPECT_LT(r.control_x[i], r.control_x[i - 1]) << what;
    EXPECT_FLOAT_EQ(r.age_x, c.age_below ? 0 : r.title_w + 8) << what;
  }
}

TEST(WallboardPage, TheAgeStaysWholeAndNothingReachesTheToolbar) {
  // At every width from the smallest window up, in the window and on the whole screen,
  // whatever the texts: the toolbar whole inside the row; the age whole (unless wider than the
  // row itself); the heading cut only to leave the age its room; on the toolbar's line no text
  // and no spinner's place reaches the drop-down; the age goes under the heading only where
  // beside it the heading would keep less than its least.
  for (bool full : {false, true})
    for (float w = 980; w <= 2600; w += 7)
      for (float title : {0.0f, 60.0f, 184.0f, 700.0f})
        for (float age : {0.0f, 90.0f, 176.0f, 900.0f}) {
          const float row = row_width(w, full);
          const HeaderRow r = wallboard_header_row(header_widths(row, title, age));
          const std::string what = std::to_string(w) + " " + std::to_string(title) + " " + std::to_string(age);
          const float toolbar_left = r.control_x[4];
          EXPECT_GE(toolbar_left, 0) << what;
          EXPECT_FLOAT_EQ(r.control_x[0] + 118, row) << what;
          EXPECT_LE(r.title_w, title) << what;
          EXPECT_FLOAT_EQ(r.age_w, std::min(age, row - 20 - 8)) << what;
          EXPECT_LE(r.title_w + 8, toolbar_left + 0.01f) << what;
          if (r.age_below) {
            EXPECT_GT(age, 0) << what;
            EXPECT_LT(toolbar_left - 20 - 24 - age, std::min(title, 95.0f)) << what;
            EXPECT_LE(r.spinner_x + 20, row + 0.01f) << what;
          } else {
            EXPECT_LE(r.spinner_x + 20 + 8, toolbar_left + 0.01f) << what;
            if (r.title_w < title) {
              EXPECT_NEAR(r.title_w + r.age_w, toolbar_left - 20 - 8 * (age > 0 ? 3 : 2), 0.01f) << what;
            }
          }
        }
}

TEST(WallboardPage, FullScreenSendsOneWindowCommandPerToggle) {
  TestApp t;
  App& app = *t;
  app.page = Page::Wallboard;
  // The window applies ui.fullscreen after every frame; count its changes as it does.
  bool window_full = false;
  int commands = 0;
  auto frame = [&](auto&& draw) {
    Actions actions;
    draw();
    frame_end(app, actions);
    if (app.ui.fullscreen != window_full) {
      window_full = app.ui.fullscreen;
      ++commands;
    }
  };
  auto nothing = [] {};
  EXPECT_EQ(fullscreen_button_text(app.wallboard), "⛶ Πλήρης οθόνη");
  frame([&] { EXPECT_FALSE(escape_pressed(app.wallboard, app.page)); });
  EXPECT_EQ(commands, 0) << "Escape in the window does nothing";
  EXPECT_FALSE(wallboard_fills_window(app.wallboard, app.page));

  frame([&] { toggle_fullscreen(app.wallboard); });
  EXPECT_EQ(commands, 1);
  EXPECT_TRUE(window_full);
  EXPECT_TRUE(wallboard_fills_window(app.wallboard, app.page));
  EXPECT_EQ(fullscreen_button_text(app.wallboard), "✕ Έξοδος (Esc)");
  for (int i = 0; i < 5; ++i) frame(nothing);
  EXPECT_EQ(commands, 1) << "no repeats while nothing changes";

  // Escape is honoured only on the wallboard.
  EXPECT_FALSE(escape_pressed(app.wallboard, Page::Live));
  EXPECT_TRUE(app.wallboard.fullscreen);
  frame([&] { EXPECT_TRUE(escape_pressed(app.wallboard, app.page)); });
  EXPECT_EQ(commands, 2);
  EXPECT_FALSE(window_full);
  frame([&] { EXPECT_FALSE(escape_pressed(app.wallboard, app.page)); });
  EXPECT_EQ(commands, 2);

  // On and off by the button: one command each.
  frame([&] { toggle_fullscreen(app.wallboard); });
  frame([&] { toggle_fullscreen(app.wallboard); });
  EXPECT_EQ(commands, 4);
  EXPECT_FALSE(window_full);
  // Full screen belongs to the wallboard: on another page the window stays as it is.
  app.page = Page::Summary;
  frame([&] { toggle_fullscreen(app.wallboard); });
  EXPECT_EQ(commands, 4);
  EXPECT_FALSE(wallboard_fills_window(app.wallboard, app.page));
}

TEST(WallboardPage, ChoicesAreSavedAfterTheFrame) {
  TestApp t;
  App& app = *t;
  app.config.url = "https://pbx";
  app.config.username = "maria";
  app.config.wb_detail = false;
  set_queue_shown(app.config.wb_hidden, "601", false);
  Actions actions{act::SaveWallboardChoices{}};
  EXPECT_FALSE(load_config().wb_hidden.size());
  apply_actions(app, actions);
  Config saved = load_config();
  EXPECT_EQ(saved.wb_hidden, std::vector<std::string>{"601"});
  EXPECT_FALSE(saved.wb_detail);
  EXPECT_TRUE(saved.wb_members);
  EXPECT_TRUE(actions.empty());
}
