/*
 * Checks the demo mode, which fills an App from a folder of JSON replies and is steered by
 * ORVANTA_ environment variables. The page and number parsers are tested alone, then setup_demo on
 * a small folder that the fixture writes, and last demo_frame_step, which counts frames and asks
 * for one screenshot. The setup tests set their variables before calling setup_demo, since that is
 * where they are read.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/shell/demo.h"
#include "test_app.h"
#include "test_env.h"

TEST(DemoPage, Table) {
  struct Case {
    const char* page;
    const char* rg;
    Page expected;
  };
  // The second value counts only for "ringgroups", where an unknown or differently cased one gives
  // the summary: "Members" is not "members". With "wallboard" it is ignored. An unknown or empty
  // page falls back to the dashboard.
  const Case cases[] = {
      {"dashboard", nullptr, Page::Dashboard},
      {"summary", nullptr, Page::Summary},
      {"unanswered", nullptr, Page::UnansweredCallers},  // never 8, which shares the key
      {"agent_pauses", nullptr, Page::AgentPauses},
      {"ringgroups", nullptr, Page::RgSummary},
      {"ringgroups", "calls", Page::RgCalls},
      {"ringgroups", "members", Page::RgMembers},
      {"ringgroups", "missed", Page::RgMissed},
      {"ringgroups", "Members", Page::RgSummary},
      {"schedules", nullptr, Page::Email},
      {"settings", nullptr, Page::Settings},
      {"live", nullptr, Page::Live},
      {"wallboard", "members", Page::Wallboard},
      {"nonsense", "members", Page::Dashboard},
      {"", nullptr, Page::Dashboard},
  };
  for (const auto& c : cases) {
    // A null in the table stands for a variable that is not set, which is passed as nullopt and
    // not as an empty string.
    auto rg = c.rg ? std::optional<std::string_view>(c.rg) : std::nullopt;
    EXPECT_EQ(demo_page(std::string_view(c.page), rg), c.expected) << c.page << " / " << (c.rg ? c.rg : "-");
  }
  EXPECT_EQ(demo_page(std::nullopt, std::nullopt), Page::Dashboard);
}

TEST(DemoNumbers, UnsignedAndFloat) {
  EXPECT_EQ(parse_demo_uint("2"), 2u);
  // A leading plus is allowed, but a minus, a leading space, an empty text or a number too large
  // for the type gives no value. The float parser has no such answer and returns 0 for text it
  // cannot read.
  EXPECT_EQ(parse_demo_uint("+3"), 3u);
  EXPECT_FALSE(parse_demo_uint("-1"));
  EXPECT_FALSE(parse_demo_uint(" 1"));
  EXPECT_FALSE(parse_demo_uint(""));
  EXPECT_FALSE(parse_demo_uint("99999999999999999999999"));
  EXPECT_FLOAT_EQ(parse_demo_float("120.5"), 120.5f);
  EXPECT_FLOAT_EQ(parse_demo_float("abc"), 0.0f);
  EXPECT_FLOAT_EQ(parse_demo_float(""), 0.0f);
}

// Gives each test its own small folder of replies and a clean set of variables. The tests leave
// the variables they set behind, so SetUp has to unset them or a page or wizard from one test
// would leak into the next.
class DemoSetup : public ::testing::Test {
 protected:
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("orvanta_demo_" + test_env::pid());
  void SetUp() override {
    std::filesystem::create_directories(dir);
    // There is no "me" entry here, so the one found in meta by the wallboard test is put there by
    // setup_demo.
    std::ofstream(dir / "meta.json") << R"({"queues":[{"queue":"600"},{"queue":"1000"}],"agents":[{"agent":"101"},{"agent":"99"}]})";
    std::ofstream(dir / "live.json") << R"({"queues":[]})";
    std::ofstream(dir / "summary.json") << R"({"kpi":{}})";
    std::ofstream(dir / "admin_users.json") << R"({"items":[]})";
    std::ofstream(dir / "admin_saved.json") << "not json";
    for (const char* v : {"ORVANTA_PAGE", "ORVANTA_RGPAGE", "ORVANTA_LOGIN", "ORVANTA_TAB", "ORVANTA_NAVCLOSED",
                          "ORVANTA_WIZARD", "ORVANTA_DETAIL", "ORVANTA_SHOT", "ORVANTA_SCROLL"})
      test_env::unset(v);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(DemoSetup, ReportPageLoggedIn) {
  test_env::set("ORVANTA_PAGE", "summary");
  test_env::set("ORVANTA_NAVCLOSED", "Ζωντανά,Κίνηση, Agents");
  test_env::set("ORVANTA_TAB", "2");
  test_env::set("ORVANTA_SCROLL", "240");
  App app;
  // The channel has to be there before setup_demo starts the load, because the reply comes back
  // through it to finish_report_loading.
  give_result_channel(app);
  setup_demo(app, dir.string());
  // The reply loads on a worker, as a server's does.
  EXPECT_TRUE(app.reports.report_loading);
  EXPECT_FALSE(app.reports.loaded_report);
  ASSERT_TRUE(finish_report_loading(app));
  EXPECT_EQ(app.status_line, "") << "the demo's reply is no update";
  EXPECT_EQ(app.page, Page::Summary);
  EXPECT_TRUE(app.session.logged_in);
  EXPECT_EQ(app.reports.criteria.period, 3);
  EXPECT_EQ(app.session.display_name, "Δοκιμή");
  // The demo selects each queue and agent that meta.json lists. The sets sort as text, which puts
  // "1000" before "600".
  EXPECT_EQ(app.reports.criteria.queues, (std::set<std::string>{"1000", "600"}));
  EXPECT_EQ(app.reports.criteria.agents, (std::set<std::string>{"101", "99"}));
  ASSERT_TRUE(app.reports.loaded_report);
  EXPECT_EQ(app.reports.loaded_report->page, Page::Summary);
  EXPECT_EQ(compact_dump(app.reports.loaded_report->reply->root()), Json::parse(R"({"kpi":{}})").dump());
  EXPECT_NE(app.reports.loaded_report->period_text.find(" – "), std::string::npos);  // last week: a range
  EXPECT_TRUE(app.reports.view.has_value());
  EXPECT_EQ(app.admin.admin_resources.count(AdminResource::Users), 1u);
  EXPECT_EQ(app.admin.admin_resources.count(AdminResource::Saved), 0u);  // broken file reads as null: not stored
  EXPECT_EQ(app.admin.admin_tab, 2u);
  // The list is split at commas and not trimmed, so the space before "Agents" stays part of the
  // name.
  EXPECT_EQ(app.config.nav_closed, (std::vector<std::string>{"Ζωντανά", "Κίνηση", " Agents"}));
  ASSERT_TRUE(app.demo);
  EXPECT_FLOAT_EQ(app.demo->demo_scroll, 240.0f);
  EXPECT_FALSE(app.demo->demo_shot);
  // The bound is loose because the clock has moved on since setup_demo set the time; 99000 seconds
  // are 27.5 hours.
  EXPECT_GT(app.reports.report_requested_at, Clock::now() + std::chrono::seconds(99000));
}

TEST(DemoReplies, AFolderWithAGreekName) {
  auto dir = std::filesystem::temp_directory_path() / u8"επίδειξη_";
  // Adds the process id to the folder's own name; the / operator would make a subfolder.
  dir += test_env::pid();
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "meta.json") << R"({"queues":[]})";
  const std::u8string folder = dir.u8string();
  // The folder is passed as UTF-8 bytes in a plain string. A path built from those bytes in the
  // system's code page would miss the Greek name on Windows.
  EXPECT_EQ(load_demo_json(std::string(folder.begin(), folder.end()), "meta"), Json::parse(R"({"queues":[]})"));
  EXPECT_TRUE(load_demo_json(std::string(folder.begin(), folder.end()), "missing").is_null());
  std::filesystem::remove_all(dir);
}

TEST_F(DemoSetup, LiveLoginWizardAndDetail) {
  test_env::set("ORVANTA_PAGE", "wallboard");
  // Being set is enough to start logged out, even with an empty value; the report test leaves it
  // unset and starts logged in.
  test_env::set("ORVANTA_LOGIN", "");
  // A number this high is not refused: the wizard opens on the Name step with its name filled in.
  test_env::set("ORVANTA_WIZARD", "9");
  test_env::set("ORVANTA_DETAIL", "1700.42");
  test_env::set("ORVANTA_SHOT", "/tmp/x.png");
  App app;
  give_result_channel(app);
  setup_demo(app, dir.string());
  EXPECT_FALSE(app.reports.report_loading);
  EXPECT_EQ(app.page, Page::Wallboard);
  EXPECT_FALSE(app.session.logged_in);
  EXPECT_EQ(app.live.live_snapshot, Json::parse(R"({"queues":[]})"));
  EXPECT_EQ(member(app.session.meta, "me"), Json::parse(R"({"can_act":true})"));
  EXPECT_EQ(app.config.my_ext, "102");
  EXPECT_FALSE(app.reports.loaded_report);
  EXPECT_FALSE(app.reports.view);
  ASSERT_TRUE(app.wizard);
  EXPECT_EQ(app.wizard->step, WizardStep::Name);
  EXPECT_EQ(app.wizard->name, "Γραμματεία – προηγούμενος μήνας");
  ASSERT_TRUE(app.call.open_call);
  EXPECT_EQ(app.call.open_call->id, "1700.42");
  EXPECT_FALSE(app.call.open_call->recording_only);
  EXPECT_EQ(app.demo->demo_shot, "/tmp/x.png");
}

TEST(DemoStep, ScreenshotAtThe13thFrameOnce) {
  App app;
  app.demo = DemoState{};
  app.demo->demo_shot = "/tmp/shot.png";
  for (int i = 1; i <= 12; ++i) {
    // Cleared before each step so that a value found afterwards was set by this step and not left
    // from an earlier one.
    app.ui.repaint_at.reset();
    demo_frame_step(app);
    EXPECT_FALSE(app.ui.screenshot) << i;
    EXPECT_TRUE(app.ui.repaint_at) << "frames keep coming until the 13th";
  }
  app.ui.repaint_at.reset();
  demo_frame_step(app);
  EXPECT_EQ(app.ui.screenshot, "/tmp/shot.png");
  // Takes the request away, as if it had been served, so that the 14th frame can show it is not
  // made again.
  app.ui.screenshot.reset();
  app.ui.repaint_at.reset();
  demo_frame_step(app);
  EXPECT_FALSE(app.ui.screenshot);
  EXPECT_FALSE(app.ui.repaint_at) << "an idle demo does not repaint continuously";
  EXPECT_EQ(app.demo->demo_frames, 14u);
}

TEST(DemoStep, WithoutAPathNothingIsEverRequested) {
  App app;
  app.demo = DemoState{};
  for (int i = 0; i < 30; ++i) demo_frame_step(app);
  EXPECT_FALSE(app.ui.screenshot);
  // The attempt is marked as done even without a path, so the demo does not stay waiting for its
  // 13th frame.
  EXPECT_TRUE(app.demo->demo_shot_taken);
}

// The frames before the demo's page has loaded do not count: the screenshot never shows
// the spinner.
TEST(DemoStep, TheScreenshotWaitsForThePageToLoad) {
  App app;
  app.demo = DemoState{};
  app.demo->demo_shot = "/tmp/shot.png";
  app.reports.report_loading = true;
  // Forty frames are well past the 13 that would trigger the shot, so only the loading can be
  // holding it back.
  for (int i = 0; i < 40; ++i) {
    app.ui.repaint_at.reset();
    demo_frame_step(app);
    EXPECT_TRUE(app.ui.loading);
    EXPECT_TRUE(app.ui.repaint_at) << "frames keep coming while it loads";
  }
  EXPECT_FALSE(app.ui.screenshot);
  app.reports.report_loading = false;
  for (int i = 0; i < 13; ++i) demo_frame_step(app);
  EXPECT_FALSE(app.ui.loading);
  EXPECT_EQ(app.ui.screenshot, "/tmp/shot.png");
  // The count is 13 and not 53: it began at the first frame after the loading ended.
  EXPECT_EQ(app.demo->demo_frames, 13u);
}
