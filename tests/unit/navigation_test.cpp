/*
 * Checks page changes, the dashboard refresh rule, navigation groups, the extension filter note,
 * call links, header clicks and the right to act. The pattern is the same throughout: put
 * application state or JSON into a known condition, call one free function, then read back its
 * result or the fields it changed. Tests that need no TestApp build a plain App and fill in just
 * the fields that matter. The collapse test also reads the configuration back through load_config,
 * so it covers saving as well as the change in memory.
 */
#include <gtest/gtest.h>

#include "main/central.h"
#include "main/navigation.h"
#include "test_app.h"

namespace {
// Builds metadata listing agents "101" to "110". The total matters to the filter note, which is
// empty once all ten are chosen.
Json ten_agents() {
  Json a = Json::array();
  for (int i = 1; i <= 10; ++i) a.push_back({{"agent", std::to_string(100 + i)}});
  return Json{{"agents", a}};
}
}  // namespace

// Every row starts with all the resettable fields filled in, so a reset can be told apart from a
// field that was empty anyway. Going from Summary to Dashboard turns period 1 into 0, while Live
// to Wallboard keeps 2.
TEST(ChangePage, EffectsByKind) {
  struct Case {
    Page from, to;
    PeriodPreset period_before, period_after;
  };
  const Case cases[] = {
      {Page::Summary, Page::Dashboard, 1, 0},  // the dashboard always shows today
      {Page::Dashboard, Page::Summary, 0, 0},
      {Page::Summary, Page::ByAgent, 5, 5},
      {Page::Summary, Page::Users, 5, 5},
      {Page::Users, Page::Live, 2, 2},
      {Page::Live, Page::Wallboard, 2, 2},
  };
  for (const auto& c : cases) {
    TestApp t;
    t->page = c.from;
    t->period = c.period_before;
    t->report_title = "Σύνοψη εβδομάδας";
    t->loaded_saved_id = 4;
    t->search_text = "maria";
    t->admin_form = "users";
    t->admin_record = Json::object();
    t->email_tab = 2;
    t->admin_success = "ok";
    t->admin_error = "bad";
    // The report is tagged with the page being left, and the change must keep it.
    t->loaded_report = LoadedReport{Json::object(), c.from, ""};
    change_page(*t, c.to);
    EXPECT_EQ(t->page, c.to);
    EXPECT_EQ(t->period, c.period_after) << page_number(c.to);
    EXPECT_TRUE(t->report_title.empty() && t->search_text.empty() && !t->loaded_saved_id);
    EXPECT_TRUE(t->loaded_report) << "the old report stays until a new one arrives";
    // Expectations for the admin fields follow the target page. An admin page must start with an
    // empty form, a null record, tab 0 and no messages; for other targets the values planted
    // above, such as "users" and tab 2, must remain.
    bool admin = is_admin_page(c.to);
    EXPECT_EQ(t->admin_form.empty(), admin) << page_number(c.to);
    EXPECT_EQ(t->admin_record.is_null(), admin);
    EXPECT_EQ(t->email_tab, admin ? 0u : 2u);
    EXPECT_EQ(t->admin_success.empty() && t->admin_error.empty(), admin);
    // Without a server client nothing is requested.
    EXPECT_FALSE(t->report_loading);
    EXPECT_FALSE(t->live_in_flight);
  }
}

// A refresh is due when the page is Dashboard, the period is 0, no report is loading and the last
// request is more than 60000 ms old. Exactly 60000 ms is not enough; 60001 ms is.
TEST(DashboardRefresh, StrictlyMoreThanSixtySecondsForToday) {
  App app;
  Instant t0 = Clock::now();
  app.report_requested_at = t0;
  app.page = Page::Dashboard;
  using std::chrono::milliseconds;
  EXPECT_FALSE(dashboard_refresh_due(app, t0 + milliseconds(60000)));
  EXPECT_TRUE(dashboard_refresh_due(app, t0 + milliseconds(60001)));
  EXPECT_FALSE(dashboard_refresh_due(app, t0 - milliseconds(120000))) << "a clock before the request counts as 0";
  // From here each check breaks one condition at 90 seconds, an age that would otherwise be due.
  // Period and loading flag are put back before the next check, so each false has a single cause.
  app.period = 1;
  EXPECT_FALSE(dashboard_refresh_due(app, t0 + milliseconds(90000)));
  app.period = 0;
  app.report_loading = true;
  EXPECT_FALSE(dashboard_refresh_due(app, t0 + milliseconds(90000)));
  app.report_loading = false;
  app.page = Page::Summary;
  EXPECT_FALSE(dashboard_refresh_due(app, t0 + milliseconds(90000)));
}

TEST(NavGroups, CollapseIsSavedAndSurvivesARestart) {
  TestApp t;
  t->config.nav_closed = {"Κίνηση", "άγνωστη", "Κίνηση"};
  toggle_nav_group(t->config, "Κίνηση");  // expanding removes every copy
  EXPECT_EQ(t->config.nav_closed, (std::vector<std::string>{"άγνωστη"}));
  toggle_nav_group(t->config, "Ζωντανά");
  // Reading through load_config instead of t->config shows that toggle_nav_group saved the list
  // itself. The newly closed group goes to the end, and the unrelated name is kept.
  EXPECT_EQ(load_config().nav_closed, (std::vector<std::string>{"άγνωστη", "Ζωντανά"}));
  EXPECT_TRUE(nav_group_collapsed(load_config(), "Ζωντανά"));
}

// Only a non-empty JSON array counts. Null metadata, an empty array and a non-empty object all
// give false.
TEST(NavGroups, RingGroupsOnlyWhenListed) {
  EXPECT_FALSE(ring_groups_offered(Json()));
  EXPECT_FALSE(ring_groups_offered(Json::parse(R"({"ring_groups":[]})")));
  EXPECT_FALSE(ring_groups_offered(Json::parse(R"({"ring_groups":{"a":1}})")));
  EXPECT_TRUE(ring_groups_offered(Json::parse(R"({"ring_groups":[{"ext":"700"}]})")));
  // Counts the pages over all groups, so adding a page to a group or removing one changes this
  // total.
  int pages = 0;
  for (const auto& g : nav_groups()) pages += static_cast<int>(g.pages.size());
  EXPECT_EQ(pages, 25);
}

TEST(ExtensionFilterNote, CountsAndEllipsis) {
  App app;
  app.meta = ten_agents();
  app.page = Page::Summary;
  app.agents = {"101", "102", "103"};
  EXPECT_EQ(extension_filter_note(app),
            "Φίλτρο εσωτερικών: μόνο κλήσεις που απάντησαν ή κουδούνισαν στα 3 επιλεγμένα (101, 102, 103)");
  app.agents = {"101", "102", "103", "104", "105", "106"};
  EXPECT_EQ(extension_filter_note(app),
            "Φίλτρο εσωτερικών: μόνο κλήσεις που απάντησαν ή κουδούνισαν στα 6 επιλεγμένα (101, 102, 103, 104, 105, 106)");
  // The note names at most six extensions. With eight chosen it still gives the count as 8, lists
  // 101 to 106 and ends with an ellipsis.
  app.agents = {"101", "102", "103", "104", "105", "106", "107", "108"};
  EXPECT_EQ(extension_filter_note(app),
            "Φίλτρο εσωτερικών: μόνο κλήσεις που απάντησαν ή κουδούνισαν στα 8 επιλεγμένα (101, 102, 103, 104, 105, 106, …)");
  app.page = Page::Traffic;
  EXPECT_EQ(extension_filter_note(app), "");
  app.page = Page::Summary;
  // Adds 101 to 110 to the eight already chosen, so the selection now covers the whole agent list.
  for (int i = 1; i <= 10; ++i) app.agents.insert(std::to_string(100 + i));
  EXPECT_EQ(extension_filter_note(app), "") << "all chosen";
  app.agents.clear();
  EXPECT_EQ(extension_filter_note(app), "");
}

// The prefix must be lower case. A bare "rec:" still counts as a recording, with an empty id,
// while "REC:1700.5" is kept whole as the call id.
TEST(CallLinks, RecordingPrefixIsExact) {
  struct Case {
    const char* link;
    const char* id;
    bool rec;
  };
  const Case cases[] = {{"rec:1700.5", "1700.5", true}, {"rec:", "", true}, {"REC:1700.5", "REC:1700.5", false},
                        {"1700.5", "1700.5", false},   {"", "", false}};
  for (const auto& c : cases) {
    CallLink l = parse_call_link(c.link);
    EXPECT_EQ(l.call_id, c.id) << c.link;
    EXPECT_EQ(l.recording, c.rec) << c.link;
  }
  App app;  // no server client: a click does nothing
  open_call_link(app, "rec:1");
  EXPECT_FALSE(app.call_detail);
}

// Tables are numbered in one run through the view: t0 is 0, g1 is 1, g2 is 2 and t3 is 3. The
// section block takes no number, and an index past the end gives nullptr.
TEST(HeaderClick, TablesCountedAcrossGroups) {
  std::vector<ViewBlock> view;
  view.emplace_back(SectionBlock{"a", ""});
  view.emplace_back(TableBlock{new_table("t0", "", {"x"})});
  view.emplace_back(TableGroupBlock{{new_table("g1", "", {"x"}), new_table("g2", "", {"x", "y", "z"})}});
  view.emplace_back(TableBlock{new_table("t3", "", {"x"})});
  EXPECT_EQ(view_table_at(view, 0)->id, "t0");
  EXPECT_EQ(view_table_at(view, 2)->id, "g2");
  EXPECT_EQ(view_table_at(view, 3)->id, "t3");
  EXPECT_EQ(view_table_at(view, 4), nullptr);
  App app;
  app.view = view;
  // The arguments are table index, then column. Table 2 is g2, the only one with three columns, so
  // column 2 is its last.
  apply_header_click(app, 2, 2);
  ASSERT_TRUE(view_table_at(*app.view, 2)->sort);
  EXPECT_EQ(view_table_at(*app.view, 2)->sort->column, 2u);
  apply_header_click(app, 9, 0);  // beyond the last table: nothing
}

// Both fields must be cleared together, or the question about channel SIP/104-1 would outlast the
// window.
TEST(ExtensionWindow, ClosingDropsAPendingHangup) {
  App app;
  app.selected_extension = "104";
  app.pending_hangup = std::make_pair(std::string("Κλείσιμο;"), std::string("SIP/104-1"));
  close_extension_window(app);
  EXPECT_FALSE(app.selected_extension);
  EXPECT_FALSE(app.pending_hangup);
}

// The string "true", a missing key and null metadata all count as no permission.
TEST(AllowedToAct, OnlyTheJsonTrue) {
  EXPECT_TRUE(allowed_to_act(Json::parse(R"({"me":{"can_act":true}})")));
  EXPECT_FALSE(allowed_to_act(Json::parse(R"({"me":{"can_act":"true"}})")));
  EXPECT_FALSE(allowed_to_act(Json::parse(R"({"me":{}})")));
  EXPECT_FALSE(allowed_to_act(Json()));
}
