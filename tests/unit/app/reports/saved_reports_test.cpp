/*
 * Checks how report pages turn into saved definitions and back, and what the replies to saves do
 * to the page on screen. saved_report_body and wizard_saved_report_body write the JSON, and
 * apply_saved_report reads a definition leniently and picks the page. The later tests post through
 * SavedOnline, keep the number of each post and feed the replies back under that number in a
 * chosen order. A reply may set the applied id and title only while its definition is still the
 * one on the page. The lists in meta3 decide when a selection counts as everything.
 */
#include <gtest/gtest.h>

#include "app/dispatch.h"
#include "app/reports/saved_reports.h"
#include "app/reports/toolbar.h"
#include "app/session/login.h"
#include "app/shell/navigation.h"
#include "app/wizard/wizard.h"
#include "net/api_client.h"
#include "test_app.h"
#include "test_literals.h"

namespace {

// Three departments and three agents, so a selection of three can be all of them or not. The ids
// are texts and sort as texts, which puts "1000" before "600". The threshold is also a text, "25",
// and must come out as the number 25.
Json meta3() {
  return Json::parse(R"({"queues":[{"queue":"600"},{"queue":"601"},{"queue":"1000"}],
    "agents":[{"agent":"101"},{"agent":"102"},{"agent":"103"}],"settings":{"default_sl":"25"}})");
}
}  // namespace

// Two bodies are built from one state. The first updates definition 7 with custom dates and a
// sub-view, and the second turns each of those choices round.
TEST(SaveReportBody, FromThePageOnScreen) {
  App app;
  app.session.meta = meta3();
  app.page = Page::UnansweredList;
  app.reports.criteria.period = PERIOD_CUSTOM;
  // The dates are reversed on purpose: the body must carry 2026-03-03 as "from" and 2026-03-20 as
  // "to".
  app.reports.criteria.from = {2026, 3, 20};
  app.reports.criteria.to = {2026, 3, 3};
  // A selection equal to the server's list is written as [], the form that stands for every
  // department. The two agents of three below are a real choice, so they are written in sorted
  // order with filter_agents true.
  app.reports.criteria.queues = {"600", "601", "1000"};  // all ticked one by one
  app.reports.criteria.agents = {"103", "101"};
  // The 99 must not reach the body, which takes its threshold of 25 from the server's settings.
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
  // Saving as new drops the id although definition 7 is still applied. A named period drops the
  // dates, and the Summary page has no view to write.
  app.reports.save_as_new = true;
  app.reports.criteria.period = 3;
  app.page = Page::Summary;
  // With no agent list from the server there is nothing to compare the choice with. The filter is
  // switched off, but the chosen ids are still written and not lost.
  app.session.meta.erase("agents");
  body = saved_report_body(app.reports, app.page, app.session.meta, kToday);
  EXPECT_FALSE(body.contains("id"));
  EXPECT_FALSE(body["params"].contains("from"));
  EXPECT_FALSE(body["params"].contains("view"));
  EXPECT_EQ(body["params"]["filter_agents"], false) << "no agents listed by the server";
  EXPECT_EQ(body["params"]["agents"], Json::parse(R"(["101","103"])"));
}

// Finishing the wizard does its local work at once: the wizard closes, the page and title change
// and the criteria take over its choices. The body is checked separately, through the function
// that builds it.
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
  // The wizard gets a copy, because wizard_finished clears it while w is still needed below to
  // build the bodies.
  t->wizard = w;
  t->page = Page::Dashboard;
  // An older definition is applied beforehand. If its id survived the opening, the next save from
  // the toolbar would overwrite definition 3 with the wizard's report.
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

  // The name is passed in already trimmed. Unlike the body written from a page, this one has no
  // rgroup key.
  Json body = wizard_saved_report_body(w, t->session.meta, "Πωλήσεις", kToday);
  EXPECT_EQ(body.dump(),
            R"({"name":"Πωλήσεις","params":{"agents":["102"],"filter_agents":true,"initial_period":10,"interval":10,)"
            R"("max_period":60,"min_talk":0,"min_wait":0,"period":"this_month","queues":["600"],"shift_id":null,"sl":25},)"
            R"("type":"by_agent"})");
  // With the filter off the agents are written as [], even though w.agents still holds 102.
  // Ticking all three departments also gives [].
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
  // The view matters only within its own type: "x" is no ring group view and "missed" is no
  // unanswered view, so both fall back to the type's main page. An unknown type and a definition
  // that is an array open the summary.
  const Case cases[] = {
      {R"({"type":"ringgroups","params":{"view":"members"}})", Page::RgMembers},
      {R"({"type":"ringgroups","params":{"view":"x"}})", Page::RgSummary},
      {R"({"type":"unanswered","params":{"view":"calls"}})", Page::UnansweredList},
      {R"({"type":"unanswered","params":{"view":"missed"}})", Page::UnansweredCallers},
      {R"({"type":"nonsense"})", Page::Summary},
      {R"([1,2])", Page::Summary},
  };
  for (const auto& c : cases) {
    // A fresh App for each case starts with no departments chosen, so the three found afterwards
    // must come from applying the definition.
    App app;
    app.session.meta = meta3();
    apply_saved_report(app.reports, app.page, app.session.meta, Json::parse(c.definition));
    EXPECT_EQ(app.page, c.page) << c.definition;
    EXPECT_EQ(app.reports.criteria.queues.size(), 3u) << "[] or missing means every department";
  }

  App app;
  app.session.meta = meta3();
  // These dates are on the page before the definition is applied, and they fill in for a date that
  // cannot be read.
  app.reports.criteria.from = {2026, 1, 1};
  app.reports.criteria.to = {2026, 1, 31};
  app.reports.search_text = "x";
  // Nearly every field is bad in its own way. The unknown period becomes custom, 30 February does
  // not exist, 12.5 is no integer and the shift "3" is a text. The departments mix numbers and
  // texts and end as one set of texts, while sl and initial_period are ignored.
  apply_saved_report(app.reports, app.page, app.session.meta, Json::parse(R"({"id":12,"name":"Μάρτιος","type":"summary","params":{
      "period":"whenever","from":"2026-03-03","to":"2026-02-30","min_talk":12.5,"min_wait":7,"shift_id":"3",
      "rgroup":"700","queues":[601,"600"],"sl":45,"initial_period":30}})"));
  EXPECT_EQ(app.reports.criteria.period, PERIOD_CUSTOM);
  EXPECT_EQ(app.reports.criteria.from, (PickerDate{2026, 3, 3}));
  // Each date is judged alone, so "from" may end up after "to", as it does here. Applying does not
  // swap them; saved_report_body puts them in order when it writes.
  EXPECT_EQ(app.reports.criteria.to, (PickerDate{2026, 1, 31})) << "an unreadable date keeps the current one";
  EXPECT_EQ(app.reports.criteria.min_talk, 0);
  EXPECT_EQ(app.reports.criteria.min_wait, 7);
  EXPECT_FALSE(app.reports.criteria.shift_id);
  EXPECT_EQ(app.reports.criteria.rgroup, "700");
  EXPECT_EQ(app.reports.criteria.queues, (std::set<std::string>{"600", "601"}));
  EXPECT_EQ(app.reports.criteria.sl, 25) << "always the server's threshold";
  EXPECT_EQ(app.reports.criteria.initial_period, 10);
  EXPECT_EQ(app.reports.report_title, "Μάρτιος");
  EXPECT_EQ(app.reports.applied_saved_id, 12);
  EXPECT_TRUE(app.reports.search_text.empty());
}

// Each row gives a page and a selection with the exact bytes expected for them. The comparison
// covers key order too, which is alphabetical at both levels.
TEST(SaveReportBody, BytesByPageAndSelection) {
  using S = std::set<std::string>;
  struct Case {
    Page page;
    PeriodPreset period;
    S queues, agents;
    std::optional<std::int64_t> applied;
    bool as_new;
    const char* body;
  };
  // These five settings are the same in every body and sit side by side in sorted order, after
  // "from" where there is one and before "period". The @ in each row marks their place.
  const char* common = R"("initial_period":10,"interval":10,"max_period":60,"min_talk":0,"min_wait":0,)";
  const Case cases[] = {
      // A plain page, everything chosen, nothing applied.
      {Page::Summary, 3, {"600", "601", "1000"}, {"101", "102", "103"}, std::nullopt, true,
       R"({"name":"Εβδομαδιαία","params":{"agents":[],"filter_agents":false,@"period":"last_week","queues":[],)"
       R"("rgroup":null,"shift_id":null,"sl":25},"type":"summary"})"},
      // The pages with a sub-view write it; the ring-group summary and the callers page do not.
      {Page::RgMembers, 0, {"601"}, {}, std::nullopt, true,
       R"({"name":"Εβδομαδιαία","params":{"agents":[],"filter_agents":false,@"period":"today","queues":["601"],)"
       R"("rgroup":null,"shift_id":null,"sl":25,"view":"members"},"type":"ringgroups"})"},
      {Page::RgCalls, 0, {}, {}, std::nullopt, true,
       R"({"name":"Εβδομαδιαία","params":{"agents":[],"filter_agents":false,@"period":"today","queues":[],)"
       R"("rgroup":null,"shift_id":null,"sl":25,"view":"calls"},"type":"ringgroups"})"},
      {Page::RgMissed, 0, {}, {}, std::nullopt, true,
       R"({"name":"Εβδομαδιαία","params":{"agents":[],"filter_agents":false,@"period":"today","queues":[],)"
       R"("rgroup":null,"shift_id":null,"sl":25,"view":"missed"},"type":"ringgroups"})"},
      {Page::UnansweredList, 0, {}, {}, std::nullopt, true,
       R"({"name":"Εβδομαδιαία","params":{"agents":[],"filter_agents":false,@"period":"today","queues":[],)"
       R"("rgroup":null,"shift_id":null,"sl":25,"view":"calls"},"type":"unanswered"})"},
      {Page::RgSummary, 0, {}, {}, std::nullopt, true,
       R"({"name":"Εβδομαδιαία","params":{"agents":[],"filter_agents":false,@"period":"today","queues":[],)"
       R"("rgroup":null,"shift_id":null,"sl":25},"type":"ringgroups"})"},
      {Page::UnansweredCallers, 0, {}, {}, std::nullopt, true,
       R"({"name":"Εβδομαδιαία","params":{"agents":[],"filter_agents":false,@"period":"today","queues":[],)"
       R"("rgroup":null,"shift_id":null,"sl":25},"type":"unanswered"})"},
      // Reversed custom dates: the earlier one is "from".
      {Page::Summary, PERIOD_CUSTOM, {}, {}, std::nullopt, true,
       R"({"name":"Εβδομαδιαία","params":{"agents":[],"filter_agents":false,"from":"2026-03-03",@"period":"custom",)"
       R"("queues":[],"rgroup":null,"shift_id":null,"sl":25,"to":"2026-03-20"},"type":"summary"})"},
      // Every listed id chosen, with one the server no longer lists: all, written [].
      {Page::Summary, 0, {"1000", "600", "601", "999"}, {"101", "102", "103", "gone"}, std::nullopt, true,
       R"({"name":"Εβδομαδιαία","params":{"agents":[],"filter_agents":false,@"period":"today","queues":[],)"
       R"("rgroup":null,"shift_id":null,"sl":25},"type":"summary"})"},
      // As many ids as listed, one of them unlisted: not all; only the listed ones are written.
      {Page::Summary, 0, {"600", "601", "999"}, {"102", "gone", "x"}, std::nullopt, true,
       R"({"name":"Εβδομαδιαία","params":{"agents":["102"],"filter_agents":true,@"period":"today",)"
       R"("queues":["600","601"],"rgroup":null,"shift_id":null,"sl":25},"type":"summary"})"},
      // The applied definition is updated unless saved as new; nothing applied: never an id.
      {Page::Summary, 0, {}, {}, 7, false,
       R"({"id":7,"name":"Εβδομαδιαία","params":{"agents":[],"filter_agents":false,@"period":"today","queues":[],)"
       R"("rgroup":null,"shift_id":null,"sl":25},"type":"summary"})"},
      {Page::Summary, 0, {}, {}, 7, true,
       R"({"name":"Εβδομαδιαία","params":{"agents":[],"filter_agents":false,@"period":"today","queues":[],)"
       R"("rgroup":null,"shift_id":null,"sl":25},"type":"summary"})"},
      {Page::Summary, 0, {}, {}, std::nullopt, false,
       R"({"name":"Εβδομαδιαία","params":{"agents":[],"filter_agents":false,@"period":"today","queues":[],)"
       R"("rgroup":null,"shift_id":null,"sl":25},"type":"summary"})"},
      // A page without a report key.
      {Page::Shifts, 0, {}, {}, std::nullopt, true,
       R"({"name":"Εβδομαδιαία","params":{"agents":[],"filter_agents":false,@"period":"today","queues":[],)"
       R"("rgroup":null,"shift_id":null,"sl":25},"type":""})"},
  };
  for (const auto& c : cases) {
    ReportState r;
    r.criteria.period = c.period;
    // The reversed dates are set in every case, not just the custom one, so a named period that
    // wrote its dates anyway would be caught.
    r.criteria.from = {2026, 3, 20};
    r.criteria.to = {2026, 3, 3};
    r.criteria.queues = c.queues;
    r.criteria.agents = c.agents;
    r.applied_saved_id = c.applied;
    r.save_as_new = c.as_new;
    // The space and the tab around the name must be trimmed, since every expected body holds the
    // bare name.
    r.save_name = " Εβδομαδιαία\t";
    std::string expected = c.body;
    // Each row must contain exactly one @ as the marker. Without one, find returns npos and
    // replace throws std::out_of_range before anything is compared.
    expected.replace(expected.find('@'), 1, common);
    EXPECT_EQ(saved_report_body(r, c.page, meta3(), kToday).dump(), expected) << page_number(c.page);
  }
}

// Covers the whole choice of page from a definition's type and view, with params otherwise empty.
TEST(ApplySavedReport, PageByTypeAndView) {
  struct Case {
    const char* type;
    Json view;
    Page page;
  };
  // A null view means the key is left out. The empty text and the number 24 are sent as they are,
  // to show that a view which matches nothing acts like an absent one.
  const Case cases[] = {
      {"dashboard", nullptr, Page::Dashboard},
      {"summary", nullptr, Page::Summary},
      {"by_queue", nullptr, Page::ByQueue},
      {"by_agent", nullptr, Page::ByAgent},
      {"service_level", nullptr, Page::ServiceLevel},
      {"unanswered", nullptr, Page::UnansweredCallers},
      {"traffic", nullptr, Page::Traffic},
      {"answered_list", nullptr, Page::AnsweredList},
      {"unanswered", "calls", Page::UnansweredList},
      {"lost_by_agent", nullptr, Page::LostByAgent},
      {"direct", nullptr, Page::Direct},
      {"outgoing", nullptr, Page::Outgoing},
      {"agent_pauses", nullptr, Page::AgentPauses},
      {"ringgroups", nullptr, Page::RgSummary},
      {"ringgroups", "calls", Page::RgCalls},
      {"ringgroups", "members", Page::RgMembers},
      {"ringgroups", "missed", Page::RgMissed},
      // A view the kind has not: the kind's own page.
      {"summary", "calls", Page::Summary},
      {"ringgroups", "", Page::RgSummary},
      {"ringgroups", 24, Page::RgSummary},
      {"unanswered", "members", Page::UnansweredCallers},
      // Unknown kinds, and keys of pages that are no reports: the summary.
      {"Summary", nullptr, Page::Summary},
      {"", nullptr, Page::Summary},
      {"wallboard", nullptr, Page::Summary},
      {"nonsense", "calls", Page::Summary},
  };
  for (const auto& c : cases) {
    ReportState r;
    // Live is the start because no row expects it, so a definition that failed to change the page
    // could not pass by luck.
    Page page = Page::Live;
    Json def = {{"type", c.type}, {"params", Json::object()}};
    // Written only when the row has a view, so the plain rows test a missing key and not a null
    // one.
    if (!c.view.is_null()) def["params"]["view"] = c.view;
    apply_saved_report(r, page, meta3(), def);
    EXPECT_EQ(page, c.page) << def.dump();
  }
}

// Each definition is applied over criteria that are already filled, to tell apart what is kept and
// what is reset. The dates on the page survive a missing or unreadable one, while shift, ring
// group and minimum times return to none or 0.
TEST(ApplySavedReport, CriteriaReadLeniently) {
  struct Case {
    const char* params;
    const char* check;
  };
  // The values differ from an empty state on purpose. Shift 9, ring group 701 and a minimum talk
  // of 5 would show at once if applying a definition forgot to clear them.
  ReportCriteria before;
  before.period = PERIOD_TODAY;
  before.from = {2026, 1, 1};
  before.to = {2026, 1, 31};
  before.shift_id = 9;
  before.rgroup = "701";
  before.min_talk = 5;
  // A named period ignores its dates even when they are valid. A date needs two-digit months and
  // days, so "2026-3-3" is refused. The ring group must be a text, so the number 700 is dropped,
  // while -4 is an integer and is taken. The largest unsigned 64-bit value does not fit a signed
  // one and must read 0, not wrap round to -1.
  const Case cases[] = {
      {R"({"period":"last_month","from":"2026-03-03","to":"2026-03-20"})", "a named period keeps the custom dates"},
      {R"({"period":"whenever","from":"2026-03-03","to":"2026-02-30"})", "unknown period: custom; bad to kept"},
      {R"({"from":"2026-3-3","to":"2026-03-20"})", "missing period: custom; bad from kept"},
      {R"({"min_talk":12.5,"min_wait":-4,"shift_id":"3","rgroup":700,"sl":45})", "lenient numbers"},
      {R"({"shift_id":3,"rgroup":"700","min_talk":18446744073709551615})", "shift and ring group"},
      {R"({"queues":[601,"600",601],"agents":[]})", "ids as texts; [] means all"},
  };
  struct Want {
    PeriodPreset period;
    PickerDate from, to;
    std::int64_t min_talk, min_wait;
    std::optional<std::int64_t> shift;
    std::optional<std::string> rgroup;
    std::set<std::string> queues;
  };
  const std::set<std::string> all_q{"1000", "600", "601"};
  // Rows are matched to the cases above by position alone. A case added without a row at the same
  // index would compare with the wrong expectation, or read past the end of this array.
  const Want wants[] = {
      {5, {2026, 1, 1}, {2026, 1, 31}, 0, 0, std::nullopt, std::nullopt, all_q},
      {PERIOD_CUSTOM, {2026, 3, 3}, {2026, 1, 31}, 0, 0, std::nullopt, std::nullopt, all_q},
      {PERIOD_CUSTOM, {2026, 1, 1}, {2026, 3, 20}, 0, 0, std::nullopt, std::nullopt, all_q},
      {PERIOD_CUSTOM, {2026, 1, 1}, {2026, 1, 31}, 0, -4, std::nullopt, std::nullopt, all_q},
      {PERIOD_CUSTOM, {2026, 1, 1}, {2026, 1, 31}, 0, 0, 3, "700", all_q},
      {PERIOD_CUSTOM, {2026, 1, 1}, {2026, 1, 31}, 0, 0, std::nullopt, std::nullopt, {"600", "601"}},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    ReportState r;
    r.criteria = before;
    // This 30 and the 99 below are planted to be overwritten: applying must restore 10 and take
    // the server's 25.
    r.criteria.initial_period = 30;
    r.criteria.sl = 99;
    Page page = Page::Summary;
    // No type is given, so the criteria are read the same way whether or not the kind of report is
    // known.
    apply_saved_report(r, page, meta3(), Json{{"params", Json::parse(cases[i].params)}});
    const ReportCriteria& c = r.criteria;
    const Want& w = wants[i];
    SCOPED_TRACE(cases[i].check);
    EXPECT_EQ(c.period, w.period);
    EXPECT_EQ(c.from, w.from);
    EXPECT_EQ(c.to, w.to);
    EXPECT_EQ(c.min_talk, w.min_talk);
    EXPECT_EQ(c.min_wait, w.min_wait);
    EXPECT_EQ(c.shift_id, w.shift);
    EXPECT_EQ(c.rgroup, w.rgroup);
    EXPECT_EQ(c.queues, w.queues);
    // Holds in every row, because an agents list that is absent or empty selects all three listed
    // agents.
    EXPECT_EQ(c.agents, (std::set<std::string>{"101", "102", "103"}));
    EXPECT_EQ(c.sl, 25) << "sl 45 or 99: always the server's threshold";
    EXPECT_EQ(c.initial_period, 10);
    EXPECT_EQ(c.interval, 10);
    EXPECT_EQ(c.max_period, 60);
  }
}

// A number is accepted as a name and becomes the text "7", but an id must be a JSON integer, so
// "12" is not adopted. The stamp goes up by one with each definition applied.
TEST(ApplySavedReport, TitleIdAndStamp) {
  ReportState r;
  Page page = Page::Summary;
  r.search_text = "69";
  apply_saved_report(r, page, meta3(), Json::parse(R"({"id":"12","name":7,"type":"traffic"})"));
  EXPECT_EQ(r.report_title, "7");
  EXPECT_FALSE(r.applied_saved_id) << "an id that is no integer";
  EXPECT_EQ(r.definition_stamp, 1u);
  EXPECT_TRUE(r.search_text.empty());
  // A definition that is no object still counts as applied: it resets the title and the period,
  // opens the summary and raises the stamp to 2.
  apply_saved_report(r, page, meta3(), Json::parse(R"("not an object")"));
  EXPECT_EQ(page, Page::Summary);
  EXPECT_EQ(r.report_title, "");
  EXPECT_EQ(r.criteria.period, PERIOD_CUSTOM);
  EXPECT_EQ(r.definition_stamp, 2u);
}

namespace {
// A logged-in application whose workers cannot start: each job's own failure is dropped
// and the test gives the server's answer, in the order it chooses.
struct SavedOnline : TestApp {
  // Worker threads are refused through a member, so the refusal is lifted again however the test
  // ends. It is already active when the constructor's body runs, because members are built first.
  struct Refused {
    Refused() { refuse_worker_threads_for_tests(true); }
    ~Refused() { refuse_worker_threads_for_tests(false); }
  } refused;
  // A client must exist, or a save would close its window without posting anything, as the last
  // test shows. No request goes out, since no worker can start.
  SavedOnline() {
    app->session.api = new_api_client("https://127.0.0.1:1/orvanta-api", {});
    app->session.logged_in = true;
    app->session.meta = meta3();
    app->page = Page::Summary;
  }
  // A refused job leaves a failure of its own in the channel. It has to be taken out before the
  // test sends its reply, or the next poll would apply both.
  void drop_worker_answers() {
    while (app->result_receiver.try_recv()) {
    }
  }
  // Saves from the toolbar's window the way a user would: as a new definition when none is
  // applied, otherwise as an update. The number returned identifies this post and has to be kept,
  // because a later save replaces last_saved_post.
  std::uint64_t save(const std::string& name) {
    app->reports.save_name = name;
    app->reports.save_as_new = !app->reports.applied_saved_id;
    app->reports.save_dialog_open = true;
    save_report_confirmed(*app);
    drop_worker_answers();
    return app->reports.last_saved_post;
  }
  // Opens the wizard from the criteria on the page, sets the three choices the tests vary and
  // finishes it. Its posts take their number from the same place as those of save(), so replies to
  // both can be mixed.
  std::uint64_t wizard(const std::string& name, const std::string& type, bool open_after) {
    open_report_wizard(app->wizard, app->reports.criteria, app->session.meta);
    app->wizard->name = name;
    app->wizard->type = type;
    app->wizard->open_after_save = open_after;
    wizard_finished(*app);
    drop_worker_answers();
    return app->reports.last_saved_post;
  }
  // Delivers the server's reply to the post with this number and applies it at once. The number is
  // what links a reply to its save, so tests may answer in any order.
  void answer(std::uint64_t seq, Result<Json> reply) {
    send(AdminSaved{std::move(reply), AdminWriteKind::SavedReport, "/saved", {}, seq});
    poll_worker_results(*app);
  }
  void answer(std::uint64_t seq, const char* reply) { answer(seq, Json::parse(reply)); }
};
}  // namespace

// A wizard that only stores its definition must leave the page as it was, with definition 5 and
// its title still applied after the reply.
TEST(SavedAnswer, WizardWithoutOpeningNamesNoDefinition) {
  SavedOnline t;
  t->reports.applied_saved_id = 5;
  t->reports.report_title = "Παλιά";
  std::uint64_t seq = t.wizard(" Νέα ", "by_agent", false);
  EXPECT_FALSE(t->wizard);
  EXPECT_EQ(t->page, Page::Summary);
  // The reply is reported under the wizard's trimmed name, but its id 9 is not taken over.
  t.answer(seq, R"({"id":9})");
  EXPECT_EQ(t->status_line, "Αποθηκεύτηκε η αναφορά «Νέα»");
  EXPECT_EQ(t->admin.admin_ok, "Αποθηκεύτηκε.");
  EXPECT_EQ(t->reports.applied_saved_id, 5);
  EXPECT_EQ(t->reports.report_title, "Παλιά");
  // So the toolbar's next save still updates definition 5, never the wizard's 9.
  t->reports.save_name = t->reports.report_title;
  t->reports.save_as_new = false;
  EXPECT_EQ(saved_report_body(t->reports, t->page, t->session.meta)["id"], 5);
  // The record of a post is removed once its reply has been handled.
  EXPECT_TRUE(t->reports.saved_posts.empty());
}

// Two posts are in flight here, and only the wizard's describes the page. Its title is shown as
// soon as the wizard ends, but the id has to wait for the reply.
TEST(SavedAnswer, WizardThatOpensAdoptsTheNewId) {
  SavedOnline t;
  std::uint64_t first = t.save("Από τον διάλογο");
  std::uint64_t seq = t.wizard("Νέα", "ringgroups", true);
  EXPECT_EQ(t->page, Page::RgSummary);
  EXPECT_EQ(t->reports.report_title, "Νέα");
  EXPECT_FALSE(t->reports.applied_saved_id);
  EXPECT_TRUE(t->reports.report_loading) << "the report was asked for at once";
  // The save posted before the wizard opened its definition names it no more.
  t.answer(first, R"({"id":3})");
  EXPECT_EQ(t->status_line, "Αποθηκεύτηκε η αναφορά «Από τον διάλογο»");
  EXPECT_FALSE(t->reports.applied_saved_id);
  EXPECT_EQ(t->reports.report_title, "Νέα");
  // Now the reply belongs to the definition on screen, so its id is adopted and the next toolbar
  // save can update it.
  t.answer(seq, R"({"id":9})");
  EXPECT_EQ(t->status_line, "Αποθηκεύτηκε η αναφορά «Νέα»");
  EXPECT_EQ(t->reports.applied_saved_id, 9);
  EXPECT_EQ(t->reports.report_title, "Νέα");
}

// Leaving the page cuts the tie between the pending save and what is on screen. The save is still
// reported as done, but neither its id nor its title is taken over.
TEST(SavedAnswer, PageChangeDuringTheSave) {
  for (bool back : {false, true}) {
    SavedOnline t;
    std::uint64_t seq = t.save("Α");
    EXPECT_FALSE(t->reports.save_dialog_open);
    change_page(*t, Page::ByQueue);
    // Comparing pages would not be enough to detect this: the page is Summary both when the save
    // is posted and when the reply comes.
    if (back) change_page(*t, Page::Summary);  // the same page again, but not the same definition
    // Opening a page with a client present may ask for its report, and the refused job's failure
    // must not be mixed with the reply sent next.
    t.drop_worker_answers();
    t.answer(seq, R"({"id":3})");
    EXPECT_EQ(t->status_line, "Αποθηκεύτηκε η αναφορά «Α»");
    EXPECT_FALSE(t->reports.applied_saved_id) << back;
    EXPECT_EQ(t->reports.report_title, "") << back;
  }
}

// Definition 7 is applied while the save is on its way. The late reply with id 3 must not replace
// it, or the next save would update the wrong definition.
TEST(SavedAnswer, NewerApplyDuringTheSave) {
  SavedOnline t;
  std::uint64_t seq = t.save("Α");
  apply_saved_report(t->reports, t->page, t->session.meta, Json::parse(R"({"id":7,"name":"Ζ","type":"summary"})"));
  t.answer(seq, R"({"id":3})");
  EXPECT_EQ(t->status_line, "Αποθηκεύτηκε η αναφορά «Α»");
  EXPECT_EQ(t->reports.applied_saved_id, 7);
  EXPECT_EQ(t->reports.report_title, "Ζ");
}

// Replies may arrive in either order. The status line follows the reply that came last, while the
// applied id and title follow the save that was posted last.
TEST(SavedAnswer, SecondSaveWhileTheFirstIsInFlight) {
  for (bool reversed : {false, true}) {
    SavedOnline t;
    std::uint64_t a = t.save("Α");
    std::uint64_t b = t.save("Β");
    ASSERT_NE(a, b);
    // With reversed set, Β's id 20 arrives first and Α's 10 second. The status line then names Α,
    // but 20 and the title Β must stay.
    t.answer(reversed ? b : a, reversed ? R"({"id":20})" : R"({"id":10})");
    t.answer(reversed ? a : b, reversed ? R"({"id":10})" : R"({"id":20})");
    // Each answer names its own definition; the later save stays the applied one.
    EXPECT_EQ(t->status_line, reversed ? "Αποθηκεύτηκε η αναφορά «Α»" : "Αποθηκεύτηκε η αναφορά «Β»");
    EXPECT_EQ(t->reports.applied_saved_id, 20) << reversed;
    EXPECT_EQ(t->reports.report_title, "Β") << reversed;
  }
}

// Updating the applied definition keeps id 7 and changes the title to the new name when the reply
// comes.
TEST(SavedAnswer, UpdateOfTheAppliedDefinition) {
  SavedOnline t;
  apply_saved_report(t->reports, t->page, t->session.meta, Json::parse(R"({"id":7,"name":"Ζ","type":"summary"})"));
  t->reports.save_name = "Ζ νέο";
  t->reports.save_as_new = false;
  save_report_confirmed(*t);
  t.drop_worker_answers();
  t.answer(t->reports.last_saved_post, R"({"id":7})");
  EXPECT_EQ(t->reports.applied_saved_id, 7);
  EXPECT_EQ(t->reports.report_title, "Ζ νέο");
  // An answer without an integer id leaves none applied.
  t.answer(t.save("Ζ"), R"({"id":7.0})");
  EXPECT_FALSE(t->reports.applied_saved_id);
  EXPECT_EQ(t->reports.report_title, "Ζ");
}

// A refused save changes nothing about the applied definition. The message is shown on the reports
// page as well as in the administration part, the status line stays empty and the post's record is
// removed.
TEST(SavedAnswer, FailureGoesToBothLinesAndKeepsTheSession) {
  SavedOnline t;
  apply_saved_report(t->reports, t->page, t->session.meta, Json::parse(R"({"id":7,"name":"Ζ","type":"summary"})"));
  std::uint64_t seq = t.save("Α");
  t.answer(seq, err(ApiErrorKind::Unauthorized, "Η συνεδρία έληξε"));
  EXPECT_TRUE(t->session.logged_in) << "a write never ends the session";
  EXPECT_EQ(t->admin.admin_error, "Η συνεδρία έληξε");
  EXPECT_EQ(t->reports.report_error, "Η συνεδρία έληξε");
  EXPECT_EQ(t->status_line, "");
  EXPECT_EQ(t->reports.applied_saved_id, 7);
  EXPECT_EQ(t->reports.report_title, "Ζ");
  EXPECT_TRUE(t->reports.saved_posts.empty());
}

TEST(SavedAnswer, AFailedSaveOffersItsNameAtTheNextOpening) {
  // What happens between the failure and «💾 Αποθήκευση», and the name the window offers.
  struct Case {
    const char* between;
    const char* offered;
  };
  // The first text also selects the branch below, so it must match there letter for letter. A
  // misspelt one would match no branch and run as "nothing", the one row that is meant to do so.
  const Case cases[] = {
      {"nothing", "Πωλήσεις Μαρτίου"},
      {"opened and closed once", "Πωλήσεις Μαρτίου"},
      {"another page and back", ""},
      {"another definition applied", "Ζ"},
      {"saved again", "Τίτλος"},
      {"a failed wizard", "Πωλήσεις Μαρτίου"},
      {"logout and login", ""},
  };
  for (const auto& c : cases) {
    SavedOnline t;
    t->reports.report_title = "Τίτλος";
    // The spaces are part of the test: the window must offer the trimmed name again, not the text
    // as typed.
    std::uint64_t seq = t.save("  Πωλήσεις Μαρτίου ");
    t.answer(seq, err(ApiErrorKind::ServerError, "HTTP 500"));
    EXPECT_FALSE(t->reports.save_dialog_open);
    const std::string between = c.between;
    // Opens the save window through the toolbar's own event, since that is where the offered name
    // is chosen. The actions it may produce are of no interest here and are dropped.
    auto click_save = [&] {
      Actions out;
      apply_toolbar_events(t->reports, t->session.meta, {tb::ClickSave{t->page}}, out);
    };
    if (between == "opened and closed once") {
      // Opening the window once must not use up the remembered name, because closing it without
      // saving leaves the failed save unrepeated.
      click_save();
      t->reports.save_dialog_open = false;
    } else if (between == "another page and back") {
      change_page(*t, Page::ByQueue);
      change_page(*t, Page::Summary);
    } else if (between == "another definition applied") {
      apply_saved_report(t->reports, t->page, t->session.meta, Json::parse(R"({"id":7,"name":"Ζ","type":"summary"})"));
    } else if (between == "saved again") {
      // A save that succeeds ends the offer, so the window goes back to the title of the report on
      // screen.
      t.answer(t.save("Τίτλος"), R"({"id":4})");
    } else if (between == "a failed wizard") {
      // The wizard's failure must not put its own name, Οδηγός, in place of the one typed in the
      // save window.
      t.answer(t.wizard("Οδηγός", "summary", false), err(ApiErrorKind::ServerError, "HTTP 500"));
    } else if (between == "logout and login") {
      // Logging out forgets the failed name and the report's title, so the next user is offered
      // neither. Setting logged_in by hand then stands in for a new login.
      logout(*t);
      t->session.logged_in = true;
    }
    click_save();
    EXPECT_TRUE(t->reports.save_dialog_open) << between;
    EXPECT_EQ(t->reports.save_name, c.offered) << between;
  }
}

// With no client the save stops early but cleanly: the window closes, no post number is used up,
// no record is left to wait for a reply and no write counts as running.
TEST(SavedAnswer, WithoutAClientNothingIsPostedAndTheWindowCloses) {
  TestApp t;
  t->session.meta = meta3();
  t->reports.save_dialog_open = true;
  t->reports.save_name = "Α";
  save_report_confirmed(*t);
  EXPECT_FALSE(t->reports.save_dialog_open);
  // Still 0, the value before the first post, so no number was given out.
  EXPECT_EQ(t->reports.last_saved_post, 0u);
  EXPECT_TRUE(t->reports.saved_posts.empty());
  EXPECT_FALSE(t->result_receiver.try_recv());
  EXPECT_FALSE(admin_busy(t->admin));
}
