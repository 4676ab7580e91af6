// The report wizard apart from drawing: its defaults, each step's lists and validation,
// the footer's rules, the summary and the definition it stores.
#include <gtest/gtest.h>

#include "app/reports/saved_reports.h"
#include "app/wizard/wizard.h"
#include "app/wizard/wizard_steps.h"
#include "test_app.h"
#include "test_literals.h"

namespace {

// The server description most tests share. Its entries are awkward on purpose: "1000" sorts before
// "600" as text though it is listed last, 601 has an empty name and 102 none at all, some names
// hold printf marks or #, and the second shift's id is text instead of a number. Tests that need
// another shape change their own copy or pass a different Json.
Json meta() {
  return Json::parse(R"({"queues":[{"queue":"600","name":"Γραμματεία"},{"queue":"601","name":""},{"queue":"1000","name":"A##B"}],
    "agents":[{"agent":"101","name":"%s%n"},{"agent":"102"},{"agent":"103","name":"###x"}],
    "shifts":[{"id":1,"name":"Πρωινή","start_time":"08:00","end_time":"16:00"},{"id":"2","name":"Λάθος","start_time":"1","end_time":"2"}],
    "settings":{"default_sl":30}})");
}

// A wizard as it stands right after opening, returned by value so each test can change it freely.
// With the default description every department is ticked, the extension filter is off and the
// service level is 30.
WizardState opened(const Json& m = meta()) {
  std::optional<WizardState> w;
  ReportCriteria c;
  c.from = {2026, 12, 9};
  c.to = {2026, 12, 16};
  open_report_wizard(w, c, m);
  return *w;
}
}  // namespace

TEST(Wizard, OpensWithItsDefaults) {
  std::optional<WizardState> w;
  ReportCriteria c;
  // A period and a single department that differ from the wizard's defaults, so the checks below
  // show that only the two dates are carried over from the page's criteria.
  c.period = 6;
  c.from = {2026, 12, 9};
  c.to = {2026, 12, 16};
  c.queues = {"600"};
  open_report_wizard(w, c, meta());
  ASSERT_TRUE(w);
  EXPECT_EQ(w->step, WizardStep::Kind);
  EXPECT_EQ(w->type, "summary");
  EXPECT_EQ(w->period, PERIOD_LAST_WEEK) << "whatever period the page shows";
  EXPECT_EQ(w->from, (PickerDate{2026, 12, 9}));
  EXPECT_EQ(w->to, (PickerDate{2026, 12, 16}));
  EXPECT_EQ(w->queues, (std::set<std::string>{"1000", "600", "601"})) << "every listed department";
  EXPECT_FALSE(w->filter_agents);
  EXPECT_TRUE(w->agents.empty());
  EXPECT_FALSE(w->shift_id);
  // Taken from default_sl in the description's settings; the reopening below, with a null
  // description, falls back to 20.
  EXPECT_EQ(w->sl, 30);
  EXPECT_EQ(w->name, "");
  EXPECT_TRUE(w->open_after_save);
  // Opening again restarts from the defaults.
  w->step = WizardStep::Options;
  w->name = "x";
  // The same optional is used again while it still holds a changed wizard, so anything not reset
  // would show here.
  open_report_wizard(w, c, Json());
  EXPECT_EQ(w->step, WizardStep::Kind);
  EXPECT_EQ(w->name, "");
  EXPECT_TRUE(w->queues.empty()) << "a description without departments";
  EXPECT_EQ(w->sl, 20);
}

TEST(Wizard, TitlesAndStepRow) {
  EXPECT_EQ(wizard_window_title(WizardStep::Kind), "Νέα αναφορά – βήμα 1 από 6: Τύπος");
  EXPECT_EQ(wizard_window_title(WizardStep::Queues), "Νέα αναφορά – βήμα 3 από 6: Τμήματα");
  EXPECT_EQ(wizard_window_title(WizardStep::Name), "Νέα αναφορά – βήμα 6 από 6: Όνομα");
  const char* titles[] = {"1. Τύπος", "2. Περίοδος", "3. Τμήματα", "4. Εσωτερικά", "5. Επιλογές", "6. Όνομα"};
  for (std::size_t i = 0; i < WIZARD_STEPS; ++i) EXPECT_EQ(wizard_step_label(wizard_step_at(i)), titles[i]);
  // The first argument is the step being drawn, the second the current one: earlier is Done, the
  // same is Current, after it is Later.
  EXPECT_EQ(wizard_step_tone(WizardStep::Period, WizardStep::Agents), StepTone::Done);
  EXPECT_EQ(wizard_step_tone(WizardStep::Agents, WizardStep::Agents), StepTone::Current);
  EXPECT_EQ(wizard_step_tone(WizardStep::Options, WizardStep::Agents), StepTone::Later);
}

TEST(Wizard, ValidationPerStepAndFooter) {
  struct Case {
    // Counted from 0, so 2 is the departments step and 5 the name step.
    std::size_t step;
    void (*change)(WizardState&);
    const char* text;  // nullptr: none
  };
  const Case cases[] = {
      {0, [](WizardState& w) { w.type = "nonsense"; }, nullptr},
      {1, [](WizardState& w) { w.period = PERIOD_CUSTOM; }, nullptr},
      {2, [](WizardState&) {}, nullptr},
      {2, [](WizardState& w) { w.queues.clear(); }, "Επιλέξτε τουλάχιστον ένα τμήμα."},
      {2, [](WizardState& w) { w.queues = {"601"}; }, nullptr},
      // An id the server no longer lists is no choice.
      {2, [](WizardState& w) { w.queues = {"999"}; }, "Επιλέξτε τουλάχιστον ένα τμήμα."},
      {3, [](WizardState& w) { w.agents = {}; }, nullptr},
      {3, [](WizardState& w) { w.filter_agents = true; }, "Επιλέξτε τουλάχιστον ένα εσωτερικό."},
      {3, [](WizardState& w) { w.filter_agents = true; w.agents = {"gone"}; }, "Επιλέξτε τουλάχιστον ένα εσωτερικό."},
      {3, [](WizardState& w) { w.filter_agents = true; w.agents = {"102"}; }, nullptr},
      {4, [](WizardState& w) { w.queues.clear(); }, nullptr},
      {5, [](WizardState&) {}, "Δώστε όνομα."},
      {5, [](WizardState& w) { w.name = " \t　"; }, "Δώστε όνομα."},
      {5, [](WizardState& w) { w.name = " Α "; }, nullptr},
  };
  // Each case starts from a freshly opened wizard, changes it, and then asks the validation and
  // the footer's three functions about that same state. Only the current step is validated, which
  // is why clearing the departments at step 4 gives no text although the same change at step 2
  // does.
  for (const auto& c : cases) {
    WizardState w = opened();
    w.step = wizard_step_at(c.step);
    c.change(w);
    auto text = wizard_validation(w, meta());
    SCOPED_TRACE(testing::Message() << "step " << c.step << " " << (c.text ? c.text : "-"));
    if (c.text)
      EXPECT_EQ(text.value_or(""), c.text);
    else
      EXPECT_FALSE(text);
    // Forward only without a validation text; back always, from step 1 on.
    WizardState next = w;
    // Moving changes the state it is given, so forward and back each work on their own copy and w
    // stays as the case left it.
    bool moved = wizard_next(next, meta());
    EXPECT_EQ(moved, !c.text && c.step < 5);
    EXPECT_EQ(wizard_step_index(next.step), moved ? c.step + 1 : c.step);
    // On the last step a valid name allows finishing but not moving on; on earlier steps finishing
    // is refused even when they are valid.
    EXPECT_EQ(wizard_can_finish(w, meta()), !c.text && c.step == 5);
    WizardState back = w;
    EXPECT_EQ(wizard_back(back), c.step > 0);
    // Going back from the first step returns false and leaves the step at 0.
    EXPECT_EQ(wizard_step_index(back.step), c.step > 0 ? c.step - 1 : 0);
  }
}

TEST(Wizard, ChecklistsCarryServerTextsAsTheyAre) {
  WizardState w = opened();
  // The rows follow the server's order, 600, 601, 1000, not the set's text order, in which "1000"
  // would come first.
  w.queues = {"600", "1000"};
  auto q = wizard_queue_checks(w, meta());
  ASSERT_EQ(q.size(), 3u);
  EXPECT_EQ(q[0].text, "600 - Γραμματεία");
  EXPECT_EQ(q[1].text, "601 - ") << "the separator stays without a name";
  EXPECT_EQ(q[2].text, "1000 - A##B");
  EXPECT_TRUE(q[0].ticked && !q[1].ticked && q[2].ticked);
  w.agents = {"103"};
  auto a = wizard_agent_checks(w, meta());
  ASSERT_EQ(a.size(), 3u);
  EXPECT_EQ(a[0].text, "101 - %s%n");
  EXPECT_EQ(a[1].text, "102") << "no name: the id alone";
  EXPECT_EQ(a[2].text, "103 - ###x");
  EXPECT_TRUE(a[2].ticked && !a[0].ticked);
  EXPECT_EQ(wizard_agents_chosen_text(w, meta()), "1 επιλεγμένα");
  w.agents.insert("gone");
  EXPECT_EQ(wizard_agents_chosen_text(w, meta()), "1 επιλεγμένα") << "counted against the listed ids";
  w.queues.clear();
  // Starts from an empty set, so all three ids must come from the description.
  wizard_add_all_queues(w, meta());
  EXPECT_EQ(w.queues, (std::set<std::string>{"1000", "600", "601"}));
  // A "queues" value that is not an array gives an empty list instead of an error.
  EXPECT_TRUE(wizard_queue_checks(w, Json::parse(R"({"queues":"x"})")).empty());
}

TEST(Wizard, ShiftChooser) {
  WizardState w = opened();
  EXPECT_EQ(wizard_shift_preview(w, meta()), "Όλες οι ώρες");
  auto items = wizard_shift_items(w, meta());
  // One row for all hours, which carries no id, then one per listed shift, including the shift
  // whose id cannot be used.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].text, "Όλες οι ώρες");
  EXPECT_TRUE(items[0].selected && !items[0].id);
  EXPECT_EQ(items[1].text, "Πρωινή (08:00–16:00)");
  EXPECT_EQ(items[1].id, 1);
  EXPECT_FALSE(items[2].id) << "an id that is no integer picks no shift";
  w.shift_id = 1;
  EXPECT_EQ(wizard_shift_preview(w, meta()), "Πρωινή");
  items = wizard_shift_items(w, meta());
  EXPECT_TRUE(!items[0].selected && items[1].selected && !items[2].selected);
  w.shift_id = 2;
  EXPECT_EQ(wizard_shift_preview(w, meta()), "Όλες οι ώρες") << "the text \"2\" is not the shift 2";
  EXPECT_FALSE(wizard_no_shifts(meta()));
  EXPECT_TRUE(wizard_no_shifts(Json::object()));
  // The all-hours row stays even without any shifts, so the chooser is not empty.
  EXPECT_EQ(wizard_shift_items(w, Json::object()).size(), 1u);
  EXPECT_EQ(wizard_service_level_text(w),
            "Επίπεδο εξυπηρέτησης: απάντηση μέσα σε 30″ – η τιμή των Ρυθμίσεων, ισχύει για όλες τις αναφορές.");
}

TEST(Wizard, SummaryLinesAndMailNote) {
  WizardState w = opened();
  w.type = "by_queue";
  w.period = PERIOD_CUSTOM;
  // Always in the order type, period, departments, extensions, service level; the checks below
  // rely on these positions.
  auto lines = wizard_summary_lines(w, meta());
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "Τύπος: Ανά τμήμα");
  EXPECT_EQ(lines[1], "Περίοδος: Προσαρμοσμένη");
  EXPECT_EQ(lines[2], "Τμήματα: όλα");
  EXPECT_EQ(lines[3], "Εσωτερικά: όλα");
  EXPECT_EQ(lines[4], "Επίπεδο εξυπηρέτησης: ≤ 30″");
  // An unknown type leaves its line's value empty. The chosen departments are then a part of the
  // list, so they are named instead of "όλα", in the set's text order: 1000 before 601.
  w.type = "nonsense";
  w.queues = {"601", "1000"};
  w.agents = {"103", "101"};
  lines = wizard_summary_lines(w, meta());
  EXPECT_EQ(lines[0], "Τύπος: ");
  EXPECT_EQ(lines[2], "Τμήματα: 1000, 601");
  EXPECT_EQ(lines[3], "Εσωτερικά: όλα") << "the filter is off";
  w.filter_agents = true;
  EXPECT_EQ(wizard_summary_lines(w, meta())[3], "Εσωτερικά: 101, 103");

  struct Case {
    const char* pdf_types;  // nullptr: missing
    const char* type;
    bool note;
  };
  // Without a usable pdf_types array the built-in choice applies: summary, by_queue, by_agent and
  // ringgroups have the note, traffic does not. An array replaces that choice entirely, so an
  // empty one removes the note and a number inside it is skipped. A plain text is no array and
  // counts as missing.
  const Case cases[] = {
      {nullptr, "summary", true},     {nullptr, "by_queue", true}, {nullptr, "by_agent", true},
      {nullptr, "ringgroups", true},  {nullptr, "traffic", false}, {"[]", "summary", false},
      {R"(["traffic",3])", "traffic", true}, {R"(["traffic",3])", "summary", false}, {R"("summary")", "by_agent", true},
  };
  for (const auto& c : cases) {
    // A new description for each case, so a pdf_types set by one does not reach the next.
    Json m = meta();
    if (c.pdf_types) m["pdf_types"] = Json::parse(c.pdf_types);
    w.type = c.type;
    EXPECT_EQ(wizard_mail_note_shown(w, m), c.note) << (c.pdf_types ? c.pdf_types : "missing") << " " << c.type;
  }
}

TEST(Wizard, StoredDefinition) {
  WizardState w = opened();
  w.type = "traffic";
  w.period = PERIOD_CUSTOM;
  w.from = {2026, 12, 20};  // "wz_from" after "wz_to"
  w.to = {2026, 12, 2};
  w.queues = {"600", "601", "1000"};
  w.shift_id = 1;
  // Comparing the whole text also pins which keys are present. The reversed dates come out in
  // order, 2 December to 20 December, and with every department ticked the stored list is empty.
  EXPECT_EQ(wizard_saved_report_body(w, meta(), "Κίνηση Δεκεμβρίου", kToday).dump(),
            R"({"name":"Κίνηση Δεκεμβρίου","params":{"agents":[],"filter_agents":false,"from":"2026-12-02",)"
            R"("initial_period":10,"interval":10,"max_period":60,"min_talk":0,"min_wait":0,"period":"custom",)"
            R"("queues":[],"shift_id":1,"sl":30,"to":"2026-12-20"},"type":"traffic"})");
  // The filter on with every extension ticked lists all of them.
  w.period = 0;
  w.filter_agents = true;
  w.agents = {"101", "102", "103"};
  w.queues = {"1000"};
  EXPECT_EQ(wizard_saved_report_body(w, meta(), "x", kToday).dump(),
            R"({"name":"x","params":{"agents":["101","102","103"],"filter_agents":true,"initial_period":10,)"
            R"("interval":10,"max_period":60,"min_talk":0,"min_wait":0,"period":"today","queues":["1000"],)"
            R"("shift_id":1,"sl":30},"type":"traffic"})");
}

TEST(Wizard, FinishWithoutOpeningChangesNoCriteria) {
  TestApp t;
  // The wizard is opened from the session's description; a null one would leave it with no
  // departments ticked and a service level of 20.
  t->session.meta = meta();
  t->page = Page::Traffic;
  t->reports.criteria.period = 1;
  t->reports.criteria.queues = {"600"};
  t->reports.report_title = "Πριν";
  open_report_wizard(t->wizard, t->reports.criteria, t->session.meta);
  t->wizard->type = "unanswered";
  t->wizard->name = "  Αναπάντητοι ";
  t->wizard->open_after_save = false;
  // Finishing closes the wizard and keeps the trimmed name for saving in both cases; the page,
  // criteria and title depend on open_after_save.
  wizard_finished(*t);
  EXPECT_FALSE(t->wizard);
  EXPECT_EQ(t->reports.save_name, "Αναπάντητοι");
  EXPECT_EQ(t->page, Page::Traffic);
  EXPECT_EQ(t->reports.criteria.period, 1);
  EXPECT_EQ(t->reports.criteria.queues, (std::set<std::string>{"600"}));
  EXPECT_EQ(t->reports.report_title, "Πριν");
  // With the box ticked the kind's own page opens: the callers page, not the call list.
  open_report_wizard(t->wizard, t->reports.criteria, t->session.meta);
  t->wizard->type = "unanswered";
  t->wizard->name = "Αναπάντητοι";
  // open_after_save is not set here because opening ticks it again. The criteria now come from the
  // wizard: last week and all three departments, in place of period 1 and the single 600.
  wizard_finished(*t);
  EXPECT_EQ(t->page, Page::UnansweredCallers);
  EXPECT_EQ(t->reports.criteria.period, PERIOD_LAST_WEEK);
  EXPECT_EQ(t->reports.criteria.queues, (std::set<std::string>{"1000", "600", "601"}));
  EXPECT_EQ(t->reports.criteria.sl, 30);
}

TEST(Wizard, DemoSetsTheStepAndTheNameOnly) {
  // Every step: the step (at most the last) and the name; every other choice is the one
  // the wizard opens with.
  for (std::size_t step : {0u, 1u, 2u, 3u, 4u, 5u, 9u}) {
    SCOPED_TRACE(step);
    // The local name opened hides the helper function of the same name inside this loop, so the
    // plain wizard is opened by hand from the same criteria and description as the demo.
    std::optional<WizardState> opened, demo;
    open_report_wizard(opened, ReportCriteria{}, meta());
    open_demo_wizard(demo, ReportCriteria{}, meta(), wizard_step_at(step));
    EXPECT_EQ(wizard_step_index(demo->step), std::min<std::size_t>(step, 5));
    EXPECT_EQ(demo->name, "Γραμματεία – προηγούμενος μήνας");
    EXPECT_EQ(demo->period, opened->period);
    EXPECT_EQ(demo->filter_agents, opened->filter_agents);
    EXPECT_EQ(demo->agents, opened->agents);
    EXPECT_EQ(demo->queues, opened->queues);
    EXPECT_EQ(demo->type, opened->type);
  }
  std::optional<WizardState> w;
  open_demo_wizard(w, ReportCriteria{}, meta(), wizard_step_at(9));
  // No text on the last step means the demo's name is accepted there and the wizard could be
  // finished as it opens.
  EXPECT_FALSE(wizard_validation(*w, meta()));
}
