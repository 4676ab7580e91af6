/*
 * Checks what moving around the program does to its state: changing page, refreshing the
 * dashboard, folding menu groups, following call links, sorting by a header and closing the
 * extension window. Most tests fill an App or TestApp by hand, call one function from the shell,
 * reports or live code, and read the fields it should have changed or left alone. No server client
 * is set up, so a step that would send a request only leaves its loading flags false. The rest
 * pass small JSON replies to functions that decide from them what the user is offered.
 */
#include <gtest/gtest.h>

#include "compact_reply.h"

#include "app/call_detail/recording.h"
#include "app/live/live.h"
#include "app/reports/report_run.h"
#include "app/shell/navigation.h"
#include "test_app.h"

namespace {
// Agents "101" to "110", in the shape the session's meta reply has. The filter note compares the
// chosen extensions with this list.
Json ten_agents() {
  Json a = Json::array();
  for (int i = 1; i <= 10; ++i) a.push_back({{"agent", std::to_string(100 + i)}});
  return Json{{"agents", a}};
}
}  // namespace

// Every field a page change may reset is first given a value that is not its default, so a reset
// can be told from a field that was empty all along.
TEST(ChangePage, EffectsByKind) {
  struct Case {
    Page from, to;
    PeriodPreset period_before, period_after;
  };
  // Only a change to the dashboard touches the period: 1 becomes 0 there, while 5 and 2 pass
  // through the other changes as they were.
  const Case cases[] = {
      {Page::Summary, Page::Dashboard, 1, 0},  // the dashboard always shows today
      {Page::Dashboard, Page::Summary, 0, 0},
      {Page::Summary, Page::ByAgent, 5, 5},
      {Page::Summary, Page::Users, 5, 5},
      {Page::Users, Page::Live, 2, 2},
      {Page::Live, Page::Wallboard, 2, 2},
  };
  for (const auto& c : cases) {
    // A new app for each row, so nothing reset by one change hides what the next one does.
    TestApp t;
    t->page = c.from;
    t->reports.criteria.period = c.period_before;
    t->reports.report_title = "Σύνοψη εβδομάδας";
    t->reports.applied_saved_id = 4;
    t->reports.search_text = "maria";
    t->admin.admin_form.kind = AdminResource::Users;
    // An empty object is not null, so the is_null check further down can tell a cleared record
    // from an untouched one.
    t->admin.admin_form.record = Json::object();
    t->admin.admin_tab = 2;
    t->admin.admin_ok = "ok";
    t->admin.admin_error = "bad";
    t->reports.loaded_report = LoadedReport{share_reply(compact(Json::object())), c.from, ""};
    change_page(*t, c.to);
    EXPECT_EQ(t->page, c.to);
    EXPECT_EQ(t->reports.criteria.period, c.period_after) << page_number(c.to);
    EXPECT_TRUE(t->reports.report_title.empty() && t->reports.search_text.empty() && !t->reports.applied_saved_id);
    EXPECT_TRUE(t->reports.loaded_report) << "the old report stays until a new one arrives";
    bool admin = is_admin_page(c.to);
    // The admin form, tab and messages are reset only when the target is an admin page. On other
    // targets they stay, which is why the tab is expected to be 0 or still 2.
    EXPECT_EQ(!t->admin.admin_form.kind, admin) << page_number(c.to);
    EXPECT_EQ(t->admin.admin_form.record.is_null(), admin);
    EXPECT_EQ(t->admin.admin_tab, admin ? 0u : 2u);
    EXPECT_EQ(t->admin.admin_ok.empty() && t->admin.admin_error.empty(), admin);
    // Without a server client nothing is requested.
    EXPECT_FALSE(t->reports.report_loading);
    EXPECT_FALSE(t->live.live_in_flight);
  }
}

// One condition is broken at a time and then put back. The later checks use 90 seconds, which is
// long enough by itself, so each false comes from the period, the running request or the page.
TEST(DashboardRefresh, StrictlyMoreThanSixtySecondsForToday) {
  App app;
  Instant t0 = Clock::now();
  app.reports.report_requested_at = t0;
  app.page = Page::Dashboard;
  using std::chrono::milliseconds;
  EXPECT_FALSE(dashboard_refresh_due(app.reports, app.page, t0 + milliseconds(60000)));
  EXPECT_TRUE(dashboard_refresh_due(app.reports, app.page, t0 + milliseconds(60001)));
  EXPECT_FALSE(dashboard_refresh_due(app.reports, app.page, t0 - milliseconds(120000))) << "a clock before the request counts as 0";
  app.reports.criteria.period = 1;
  EXPECT_FALSE(dashboard_refresh_due(app.reports, app.page, t0 + milliseconds(90000)));
  app.reports.criteria.period = 0;
  app.reports.report_loading = true;
  EXPECT_FALSE(dashboard_refresh_due(app.reports, app.page, t0 + milliseconds(90000)));
  app.reports.report_loading = false;
  app.page = Page::Summary;
  EXPECT_FALSE(dashboard_refresh_due(app.reports, app.page, t0 + milliseconds(90000)));
}

// The reloaded config already holds the change although nothing here saves it, so toggle_nav_group
// must write the file itself.
TEST(NavGroups, CollapseIsSavedAndSurvivesARestart) {
  TestApp t;
  // A name listed twice and one that no group has: expanding must drop both copies of the first
  // and keep the second.
  t->config.nav_closed = {"Κίνηση", "άγνωστη", "Κίνηση"};
  toggle_nav_group(t->config, "Κίνηση");  // expanding removes every copy
  EXPECT_EQ(t->config.nav_closed, (std::vector<std::string>{"άγνωστη"}));
  toggle_nav_group(t->config, "Ζωντανά");
  EXPECT_EQ(load_config().nav_closed, (std::vector<std::string>{"άγνωστη", "Ζωντανά"}));
  EXPECT_TRUE(nav_group_collapsed(load_config(), "Ζωντανά"));
}

// Only a non-empty array offers ring groups. Null, an empty array and an object with one member do
// not.
TEST(NavGroups, RingGroupsOnlyWhenListed) {
  EXPECT_FALSE(ring_groups_offered(Json()));
  EXPECT_FALSE(ring_groups_offered(Json::parse(R"({"ring_groups":[]})")));
  EXPECT_FALSE(ring_groups_offered(Json::parse(R"({"ring_groups":{"a":1}})")));
  EXPECT_TRUE(ring_groups_offered(Json::parse(R"({"ring_groups":[{"ext":"700"}]})")));
  // The total over all menu groups. Adding or removing a page there means changing this number as
  // well.
  int pages = 0;
  for (const auto& g : nav_groups()) pages += static_cast<int>(g.pages.size());
  EXPECT_EQ(pages, 25);
}

// The note names at most six extensions, while its count covers all of them: eight chosen gives
// "8" and six names followed by an ellipsis.
TEST(ExtensionFilterNote, CountsAndEllipsis) {
  App app;
  app.session.meta = ten_agents();
  app.page = Page::Summary;
  app.reports.criteria.agents = {"101", "102", "103"};
  EXPECT_EQ(extension_filter_note(app.reports.criteria, app.page, app.session.meta),
            "Φίλτρο εσωτερικών: μόνο κλήσεις που απάντησαν ή κουδούνισαν στα 3 επιλεγμένα (101, 102, 103)");
  app.reports.criteria.agents = {"101", "102", "103", "104", "105", "106"};
  EXPECT_EQ(extension_filter_note(app.reports.criteria, app.page, app.session.meta),
            "Φίλτρο εσωτερικών: μόνο κλήσεις που απάντησαν ή κουδούνισαν στα 6 επιλεγμένα (101, 102, 103, 104, 105, 106)");
  app.reports.criteria.agents = {"101", "102", "103", "104", "105", "106", "107", "108"};
  EXPECT_EQ(extension_filter_note(app.reports.criteria, app.page, app.session.meta),
            "Φίλτρο εσωτερικών: μόνο κλήσεις που απάντησαν ή κουδούνισαν στα 8 επιλεγμένα (101, 102, 103, 104, 105, 106, …)");
  app.page = Page::Traffic;
  EXPECT_EQ(extension_filter_note(app.reports.criteria, app.page, app.session.meta), "");
  app.page = Page::Summary;
  // Eight of the ten are already in, and inserting them again adds nothing, so the selection ends
  // up equal to the agents in meta. Choosing everyone filters nothing, and neither does choosing
  // no one.
  for (int i = 1; i <= 10; ++i) app.reports.criteria.agents.insert(std::to_string(100 + i));
  EXPECT_EQ(extension_filter_note(app.reports.criteria, app.page, app.session.meta), "") << "all chosen";
  app.reports.criteria.agents.clear();
  EXPECT_EQ(extension_filter_note(app.reports.criteria, app.page, app.session.meta), "");
}

// The prefix is matched with its case and cut off once. "rec:" alone is still a recording link,
// with an empty id, while "REC:1700.5" is kept whole as a call id.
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
    EXPECT_EQ(l.id, c.id) << c.link;
    EXPECT_EQ(l.recording, c.rec) << c.link;
  }
  App app;  // no server client: a click does nothing
  open_call_link(app.call, job_context(app), "rec:1");
  EXPECT_FALSE(app.call.open_call);
}

// Tables are numbered in view order and a group counts each of its tables: t0 is 0, g1 is 1, g2 is
// 2, t3 is 3. The section block takes no number.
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
  app.reports.view = view;
  // Table 2 is g2, the only one with three columns, so column 2 exists there and in no other
  // table.
  apply_header_click(app.reports, 2, 2);
  ASSERT_TRUE(view_table_at(*app.reports.view, 2)->sort);
  EXPECT_EQ(view_table_at(*app.reports.view, 2)->sort->column, 2u);
  apply_header_click(app.reports, 9, 0);  // beyond the last table: nothing
}

TEST(ExtensionWindow, ClosingDropsAPendingHangup) {
  App app;
  app.live.selected_extension = "104";
  app.live.pending_hangup = PendingHangup{"SIP/104-1", "Κλείσιμο"};
  close_extension_window(app.live);
  EXPECT_FALSE(app.live.selected_extension);
  EXPECT_FALSE(app.live.pending_hangup);
}

// The string "true", a missing key and a null reply all count as no permission.
TEST(CanAct, OnlyTheJsonTrue) {
  EXPECT_TRUE(can_act(Json::parse(R"({"me":{"can_act":true}})")));
  EXPECT_FALSE(can_act(Json::parse(R"({"me":{"can_act":"true"}})")));
  EXPECT_FALSE(can_act(Json::parse(R"({"me":{}})")));
  EXPECT_FALSE(can_act(Json()));
}
