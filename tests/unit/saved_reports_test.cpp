/*
 * Checks saved reports in both directions: report criteria or a finished wizard turned into the
 * JSON body to be saved, and a stored definition applied back to the page and criteria. The tests
 * share one fixed date and one set of server metadata, against which a selection counts as partial
 * or complete. A complete queue selection is saved as an empty list, and an empty or missing list
 * is read back as every queue.
 */
#include <gtest/gtest.h>

#include "app/wizard/wizard.h"
#include "app/reports/saved_reports.h"
#include "test_app.h"

namespace {
// Handed to the body builders as today's date, so their result does not change with the day the
// tests run.
const Date kToday{std::chrono::year{2026}, std::chrono::month{12}, std::chrono::day{16}};

// Three queues and three agents, so naming all three is a full selection. The threshold is the
// string "25" here but comes out as the number 25 in the bodies.
Json meta3() {
  return Json::parse(R"({"queues":[{"queue":"600"},{"queue":"601"},{"queue":"1000"}],
    "agents":[{"agent":"101"},{"agent":"102"},{"agent":"103"}],"settings":{"default_sl":"25"}})");
}
}  // namespace

// Compares the whole dumped body, so a parameter added to or dropped from it fails here until the
// expected string is changed too.
TEST(SaveReportBody, FromThePageOnScreen) {
  App app;
  app.session.meta = meta3();
  app.page = Page::UnansweredList;
  app.reports.criteria.period = PERIOD_CUSTOM;
  // The dates are given backwards on purpose: the body must carry 2026-03-03 as from and
  // 2026-03-20 as to.
  app.reports.criteria.from = {2026, 3, 20};
  app.reports.criteria.to = {2026, 3, 3};
  app.reports.criteria.queues = {"600", "601", "1000"};  // all ticked one by one
  // Two of the three agents, so the body lists them in order and sets filter_agents.
  app.reports.criteria.agents = {"103", "101"};
  // Differs from the server's 25, which is what must be saved.
  app.reports.criteria.sl = 99;
  app.reports.criteria.shift_id = 2;
  app.reports.save_name = "  Αναπάντητες Μαρτίου ";
  app.reports.applied_saved_id = 7;
  app.reports.save_as_new = false;
  Json body = saved_report_body(app.reports, app.page, app.session.meta, kToday);
  EXPECT_EQ(body.dump(),
            R"({"id":7,"name":"Αναπάντητες Μαρτίου","params":{"agents":["101","103"],"filter_agents":true,)"
            R"("from":"2026-03-03","initial_period":10,"interval":10,"max_period":60,"min_talk":0,"min_wait":0,)"
            R"("period":"custom","queues":[],"rgroup":null,"shift_id":2,"sl":25,"to":"2026-03-20","view":"calls"},)"
            R"("type":"unanswered"})");
  // The applied id is still 7, so it is this flag alone that keeps the id out of the body.
  app.reports.save_as_new = true;
  // A period other than custom is saved without its dates, although the criteria still hold them.
  app.reports.criteria.period = 3;
  app.page = Page::Summary;
  app.session.meta.erase("agents");
  body = saved_report_body(app.reports, app.page, app.session.meta, kToday);
  EXPECT_FALSE(body.contains("id"));
  EXPECT_FALSE(body["params"].contains("from"));
  EXPECT_FALSE(body["params"].contains("view"));
  EXPECT_EQ(body["params"]["filter_agents"], false) << "no agents listed by the server";
  EXPECT_EQ(body["params"]["agents"], Json::parse(R"(["101","103"])"));
}

TEST(WizardFinish, PostsAndOptionallyOpens) {
  TestApp t;
  t->session.meta = meta3();
  WizardState w;
  w.type = "by_agent";
  w.name = " Πωλήσεις ";
  w.queues = {"600"};
  w.agents = {"102"};
  w.filter_agents = true;
  w.period = 4;
  w.sl = 25;
  w.open_after_save = true;
  // The app gets a copy, since finishing clears its wizard; w stays usable for the body checks
  // below.
  t->wizard = w;
  t->page = Page::Dashboard;
  t->reports.applied_saved_id = 3;
  wizard_finished(*t);
  EXPECT_FALSE(t->wizard);
  EXPECT_EQ(t->reports.save_name, "Πωλήσεις");
  EXPECT_EQ(t->page, Page::ByAgent);
  EXPECT_EQ(t->reports.report_title, "Πωλήσεις");
  EXPECT_FALSE(t->reports.applied_saved_id) << "the reply of the save brings the id";
  EXPECT_EQ(t->reports.criteria.queues, (std::set<std::string>{"600"}));
  EXPECT_EQ(t->reports.criteria.agents, (std::set<std::string>{"102"}));
  EXPECT_EQ(t->reports.criteria.period, 4);

  // Period 4 is written as "this_month", and one queue of three stays listed.
  Json body = wizard_saved_report_body(w, t->session.meta, "Πωλήσεις", kToday);
  EXPECT_EQ(body.dump(),
            R"({"name":"Πωλήσεις","params":{"agents":["102"],"filter_agents":true,"initial_period":10,"interval":10,)"
            R"("max_period":60,"min_talk":0,"min_wait":0,"period":"this_month","queues":["600"],"shift_id":null,"sl":25},)"
            R"("type":"by_agent"})");
  // With the filter off, agent 102 is still in w but must not reach the body.
  w.filter_agents = false;
  w.queues = {"600", "601", "1000"};
  body = wizard_saved_report_body(w, t->session.meta, "x", kToday);
  EXPECT_EQ(body["params"]["agents"], Json::array());
  EXPECT_EQ(body["params"]["queues"], Json::array());
}

TEST(ApplySavedReport, LenientAndPagePicking) {
  struct Case {
    const char* definition;
    Page page;
  };
  // An unknown view falls back to the summary of its own type; an unknown type, or a definition
  // that is not an object, falls back to the Summary page.
  const Case cases[] = {
      {R"({"type":"ringgroups","params":{"view":"members"}})", Page::RgMembers},
      {R"({"type":"ringgroups","params":{"view":"x"}})", Page::RgSummary},
      {R"({"type":"unanswered","params":{"view":"calls"}})", Page::UnansweredList},
      {R"({"type":"unanswered","params":{"view":"missed"}})", Page::UnansweredCallers},
      {R"({"type":"nonsense"})", Page::Summary},
      {R"([1,2])", Page::Summary},
  };
  // A fresh App for each case, so no page or queues carry over from the one before.
  for (const auto& c : cases) {
    App app;
    app.session.meta = meta3();
    apply_saved_report(app.reports, app.page, app.session.meta, Json::parse(c.definition));
    EXPECT_EQ(app.page, c.page) << c.definition;
    EXPECT_EQ(app.reports.criteria.queues.size(), 3u) << "[] or missing means every department";
  }

  App app;
  app.session.meta = meta3();
  // Known starting dates show which fields the definition replaces: from becomes 3 March, while 30
  // February does not exist, so to stays at 31 January.
  app.reports.criteria.from = {2026, 1, 1};
  app.reports.criteria.to = {2026, 1, 31};
  app.reports.search_text = "x";
  apply_saved_report(app.reports, app.page, app.session.meta, Json::parse(R"({"id":12,"name":"Μάρτιος","type":"summary","params":{
      "period":"whenever","from":"2026-03-03","to":"2026-02-30","min_talk":12.5,"min_wait":7,"shift_id":"3",
      "rgroup":"700","queues":[601,"600"],"sl":45,"initial_period":30}})"));
  EXPECT_EQ(app.reports.criteria.period, PERIOD_CUSTOM);
  EXPECT_EQ(app.reports.criteria.from, (PickerDate{2026, 3, 3}));
  EXPECT_EQ(app.reports.criteria.to, (PickerDate{2026, 1, 31})) << "an unreadable date keeps the current one";
  // The fractional 12.5 is not taken, while the whole number 7 below is.
  EXPECT_EQ(app.reports.criteria.min_talk, 0);
  EXPECT_EQ(app.reports.criteria.min_wait, 7);
  // The id came as the string "3", which is not accepted as a number.
  EXPECT_FALSE(app.reports.criteria.shift_id);
  EXPECT_EQ(app.reports.criteria.rgroup, "700");
  // Queues are more lenient: the number 601 and the string "600" both count.
  EXPECT_EQ(app.reports.criteria.queues, (std::set<std::string>{"600", "601"}));
  EXPECT_EQ(app.reports.criteria.sl, 25) << "always the server's threshold";
  EXPECT_EQ(app.reports.criteria.initial_period, 10);
  EXPECT_EQ(app.reports.report_title, "Μάρτιος");
  EXPECT_EQ(app.reports.applied_saved_id, 12);
  EXPECT_TRUE(app.reports.search_text.empty());
}
