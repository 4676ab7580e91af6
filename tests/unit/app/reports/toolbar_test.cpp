// The report toolbar's rules: placeholders and chooser texts (stale choices, float ids),
// which controls a page shows and when they work, what runs the report (once per frame),
// the proposed file names, the request body's selections and the extension-filter note.
#include <gtest/gtest.h>

#include "compact_reply.h"

#include "app/reports/report_run.h"
#include "app/reports/selection_window.h"
#include "app/reports/toolbar.h"
#include "app/shell/navigation.h"
#include "test_app.h"

namespace {
// Queue ids run "601" to "612" and agent ids "101" to "112", all as strings. The first push_back
// turns the null that operator[] creates into an array, so the keys need no setup. Expected texts
// such as "3/12" rest on these twelve entries.
Json twelve_listed() {
  Json m = Json::object();
  for (int i = 1; i <= 12; ++i) {
    m["queues"].push_back({{"queue", std::to_string(600 + i)}, {"name", "Τ" + std::to_string(i)}});
    m["agents"].push_back({{"agent", std::to_string(100 + i)}, {"name", "Α" + std::to_string(i)}});
  }
  return m;
}

// Consecutive decimal ids counted up from first: ids(601, 12) is exactly the queues
// twelve_listed() holds, while ids(601, 11) leaves out "612". The tests use the second form to add
// a stale id and still have twelve chosen.
std::set<std::string> ids(int first, int count) {
  std::set<std::string> s;
  for (int i = 0; i < count; ++i) s.insert(std::to_string(first + i));
  return s;
}

// Actions nest one variant in another, so an entry counts only if it is a ReportAction that in
// turn holds RunReport. Other report actions, such as applying a saved definition, are passed
// over.
std::size_t runs(const Actions& out) {
  std::size_t n = 0;
  for (const Action& a : out)
    if (const auto* r = std::get_if<ReportAction>(&a); r && std::holds_alternative<act::RunReport>(*r)) ++n;
  return n;
}

Date day(int y, unsigned m, unsigned d) { return Date{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}}; }
}  // namespace

TEST(Placeholders, AllByInclusionAndCounts) {
  const Json m = twelve_listed();
  ReportCriteria c;
  EXPECT_EQ(queues_button_text(c, m), "Τμήματα: όλα");
  c.queues = ids(601, 12);
  EXPECT_EQ(queues_button_text(c, m), "Τμήματα: όλα");
  c.queues = ids(601, 3);
  // The first number counts chosen ids that are listed, the second the listed ids.
  EXPECT_EQ(queues_button_text(c, m), "Τμήματα: 3/12");
  // Twelve chosen, but one of them is no longer listed: not all.
  c.queues = ids(601, 11);
  // The set now holds 601 to 611 and 999: twelve ids, as many as are listed, but 612 is missing.
  // Comparing sizes alone would wrongly give "all".
  c.queues.insert("999");
  EXPECT_EQ(queues_button_text(c, m), "Τμήματα: 11/12");
  // Every listed id and a stale one besides: all.
  c.queues = ids(601, 12);
  c.queues.insert("999");
  EXPECT_EQ(queues_button_text(c, m), "Τμήματα: όλα");
  // Nothing listed: only an empty selection is all.
  const Json none = Json::object();
  // The empty object has no "agents" key at all, so a missing list must read as a list of none.
  c.agents.clear();
  EXPECT_EQ(agents_button_text(c, none), "Εσωτερικά: όλα");
  c.agents = {"101", "102"};
  EXPECT_EQ(agents_button_text(c, none), "Εσωτερικά: 2/0");
  c.agents = ids(101, 3);
  EXPECT_EQ(agents_button_text(c, m), "Εσωτερικά: 3/12");
}

TEST(Choosers, RingGroupsWithStaleChoices) {
  // One ext is a string and the other a number; both have to end up as string ids, since the
  // criteria keep the chosen group as a string.
  const Json m = Json::parse(R"({"ring_groups":[{"ext":"700","name":"Υποδοχή"},{"ext":701,"name":"Αποθήκη"}]})");
  ReportCriteria c;
  EXPECT_EQ(ring_group_preview(c, m), "Ομάδα: όλες");
  auto items = ring_group_choices(c, m);
  // The "all" entry comes first, so the group at position i of the JSON is choice i + 1.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].text, "όλες");
  EXPECT_TRUE(items[0].selected);
  EXPECT_EQ(items[2].text, "701 - Αποθήκη") << "a number as its JSON text";
  c.rgroup = "701";
  EXPECT_EQ(ring_group_preview(c, m), "Ομάδα: 701 - Αποθήκη");
  items = ring_group_choices(c, m);
  EXPECT_FALSE(items[0].selected);
  EXPECT_TRUE(items[2].selected);
  c.rgroup = "799";  // no longer listed: "όλες" shown, nothing selected, the choice kept
  EXPECT_EQ(ring_group_preview(c, m), "Ομάδα: όλες");
  for (const auto& i : ring_group_choices(c, m)) EXPECT_FALSE(i.selected) << i.text;
  EXPECT_EQ(*c.rgroup, "799");
}

TEST(Choosers, ShiftsWithFloatAndOutOfRangeIds) {
  // One entry for each kind of id: a plain integer, a float with a whole value, an unsigned number
  // beyond the signed 64-bit range, a string of digits and a negative integer.
  const Json m = Json::parse(R"({"shifts":[
      {"id":1,"name":"Πρωινή","start_time":"08:00","end_time":"16:00"},
      {"id":2.0,"name":"Δεκαδική","start_time":"14:00","end_time":"22:00"},
      {"id":18446744073709551615,"name":"Μεγάλη","start_time":"0","end_time":"1"},
      {"id":"3","name":"Κείμενο","start_time":"","end_time":""},
      {"id":-4,"name":"Αρνητική","start_time":"09:00","end_time":"15:00"}]})");
  ReportCriteria c;
  EXPECT_EQ(shift_preview(c, m), "Βάρδια: Όλες οι ώρες");
  auto items = shift_choices(c, m);
  ASSERT_EQ(items.size(), 6u);
  EXPECT_TRUE(items[0].selected);
  EXPECT_EQ(items[1].text, "Πρωινή (08:00–16:00)");
  // Only JSON integers that fit std::int64_t count as ids. 2.0 is a float, 18446744073709551615 is
  // 2^64 - 1 and "3" is a string, so these three give nothing; -4 is as good as 1.
  const std::optional<std::int64_t> expected[] = {1, std::nullopt, std::nullopt, std::nullopt, -4};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(shift_id_of(m["shifts"][i]), expected[i]) << i;

  ReportState r;
  Actions out;
  // The event carries the position in the choices, where 0 is "all hours", so 2 means shifts[1],
  // the one with id 2.0.
  EXPECT_TRUE(apply_toolbar_events(r, m, {tb::ChooseShift{2}}, out)) << "clickable, and it runs";
  EXPECT_FALSE(r.criteria.shift_id) << "a float id leaves no shift chosen";
  EXPECT_TRUE(apply_toolbar_events(r, m, {tb::ChooseShift{5}}, out));
  EXPECT_EQ(r.criteria.shift_id, -4);
  // The preview shows the name alone; the hours in brackets appear only in the list's texts.
  EXPECT_EQ(shift_preview(r.criteria, m), "Βάρδια: Αρνητική");
  EXPECT_TRUE(shift_choices(r.criteria, m)[5].selected);
  EXPECT_TRUE(apply_toolbar_events(r, m, {tb::ChooseShift{0}}, out));
  EXPECT_FALSE(r.criteria.shift_id);
  r.criteria.shift_id = 77;  // a shift the server no longer lists
  EXPECT_EQ(shift_preview(r.criteria, m), "Βάρδια: Όλες οι ώρες");
}

TEST(Choosers, PeriodsAndSavedDefinitions) {
  ReportCriteria c;
  c.period = 5;
  auto periods = period_choices(c);
  ASSERT_EQ(periods.size(), 9u);
  EXPECT_EQ(periods[0].text, "Σήμερα");
  EXPECT_EQ(periods[8].text, "Προσαρμοσμένη");
  // A period's number is its position in the list, so period 5 selects periods[5].
  EXPECT_TRUE(periods[5].selected);
  EXPECT_FALSE(periods[0].selected);
  const Json m = Json::parse(R"({"saved_reports":[{"id":1,"name":"Εβδομαδιαία","type":"summary","params":{}},
      {"id":2,"name":"Μέλη","type":"ringgroups","params":{"view":"members"}}]})");
  auto saved = saved_report_choices(m);
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0].text, "Εβδομαδιαία  ·  Σύνοψη");
  // The label depends on the type and the view together: "ringgroups" with the view "members"
  // reads as the per-member page, not as the ring group summary.
  EXPECT_EQ(saved[1].text, "Μέλη  ·  Ανά μέλος ομάδας");
  EXPECT_FALSE(saved[0].selected);
}

TEST(ToolbarFlags, ControlsByPageAndState) {
  // "ringgroups" is among the PDF types, yet further down only RgSummary shows the PDF button. The
  // other ring group pages send the same type, so the type alone can't decide it.
  Json m = Json::parse(R"({"shifts":[{"id":1}],"saved_reports":[{"id":1}],"pdf_types":["summary","ringgroups"]})");
  ReportState r;
  ToolbarFlags f = toolbar_flags(r, Page::Summary, m, false);
  EXPECT_TRUE(f.queues);
  EXPECT_TRUE(f.agents);
  EXPECT_FALSE(f.ring_group);
  EXPECT_TRUE(f.shift);
  EXPECT_TRUE(f.saved);
  EXPECT_FALSE(f.custom_dates);
  EXPECT_TRUE(f.show_enabled);
  EXPECT_FALSE(f.excel_enabled) << "no report built yet";
  EXPECT_FALSE(f.outlook_enabled);
  EXPECT_TRUE(f.pdf_shown);
  EXPECT_FALSE(f.pdf_enabled);

  f = toolbar_flags(r, Page::Traffic, m, false);
  EXPECT_TRUE(f.queues);
  EXPECT_FALSE(f.agents) << "the traffic page counts every call";
  EXPECT_FALSE(f.pdf_shown);
  for (Page p : {Page::RgSummary, Page::RgCalls, Page::RgMembers, Page::RgMissed}) {
    f = toolbar_flags(r, p, m, false);
    EXPECT_TRUE(f.ring_group);
    EXPECT_FALSE(f.queues);
    EXPECT_FALSE(f.agents);
    EXPECT_EQ(f.pdf_shown, p == Page::RgSummary);
  }
  f = toolbar_flags(r, Page::Summary, Json::object(), false);
  EXPECT_FALSE(f.shift);
  EXPECT_FALSE(f.saved);

  r.criteria.period = PERIOD_CUSTOM;
  r.report_loading = true;
  // The loaded report belongs to ByQueue while the flags are asked for Summary. Excel and mail
  // need the report of the page on screen; the PDF button does not, and works here even during a
  // load.
  r.loaded_report = LoadedReport{share_reply(compact(Json::object())), Page::ByQueue, "p", Json::object()};
  r.view = std::vector<ViewBlock>{};
  f = toolbar_flags(r, Page::Summary, m, false);
  EXPECT_TRUE(f.custom_dates);
  EXPECT_FALSE(f.show_enabled);
  EXPECT_TRUE(f.loading_spinner);
  EXPECT_FALSE(f.excel_enabled) << "the loaded report is another page's";
  EXPECT_FALSE(f.outlook_enabled);
  EXPECT_TRUE(f.pdf_enabled);
  r.loaded_report->page = Page::Summary;
  f = toolbar_flags(r, Page::Summary, m, false);
  EXPECT_TRUE(f.excel_enabled);
  EXPECT_TRUE(f.outlook_enabled);
  EXPECT_FALSE(f.mail_spinner);
  // The last argument says that a mail is under way. It holds back only the mail button and leaves
  // Excel usable.
  f = toolbar_flags(r, Page::Summary, m, true);
  EXPECT_TRUE(f.excel_enabled);
  EXPECT_FALSE(f.outlook_enabled) << "one mail at a time";
  EXPECT_TRUE(f.mail_spinner);
  r.pdf_loading = true;
  f = toolbar_flags(r, Page::Summary, m, false);
  EXPECT_FALSE(f.pdf_enabled);
  EXPECT_TRUE(f.pdf_spinner);
  // The unanswered callers and the unanswered calls share a key but are two pages.
  r.loaded_report->page = Page::UnansweredCallers;
  // The lookup compares pages, not the type sent to the server, so one page's report is not taken
  // for the other's.
  EXPECT_EQ(report_on_screen(r, Page::UnansweredList), nullptr);
  EXPECT_NE(report_on_screen(r, Page::UnansweredCallers), nullptr);
  r.loaded_report->page = Page::Summary;
  r.pdf_loading = false;

  // A page being made (a search, a sort, a new reply) shows the spinner; while the view
  // still shows the last reply's page, Excel and the mail wait for the new one.
  r.report_loading = false;
  // report_loading is already false here, so the spinner expected below can only come from the
  // view being rebuilt, and the show button stays enabled meanwhile.
  r.search_text = "x";
  rebuild_report_view(r);
  f = toolbar_flags(r, Page::Summary, m, false);
  EXPECT_TRUE(f.loading_spinner);
  EXPECT_TRUE(f.show_enabled);
  // Waits for the rebuild to finish. The flags for the busy state have to be read before this call
  // and those for the finished view after it.
  ASSERT_TRUE(settle_view_jobs(r));
  f = toolbar_flags(r, Page::Summary, m, false);
  EXPECT_FALSE(f.loading_spinner);
  EXPECT_TRUE(f.excel_enabled);
  r.loaded_report->reply = share_reply(compact(Json::object()));  // the next reply, its page not made yet
  f = toolbar_flags(r, Page::Summary, m, false);
  EXPECT_FALSE(f.excel_enabled);
  EXPECT_FALSE(f.outlook_enabled);
}

TEST(RunRequest, WhatRaisesItAndOnceAFrame) {
  const Json m = Json::parse(R"({"ring_groups":[{"ext":"700","name":"Υ"}],"shifts":[{"id":1,"name":"Π"}],
      "saved_reports":[{"id":4,"name":"Ομάδες","type":"ringgroups","params":{"view":"members"}}]})");
  struct Case {
    ToolbarEvent e;
    bool run;
  };
  // Ring group and shift positions count the "all" entry at 0, but saved definitions have no such
  // entry, so ChooseSaved{0} is the first one. With one definition listed, position 3 is out of
  // range and asks for no run.
  const Case cases[] = {
      {tb::ChoosePeriod{0}, true},           // the current preset again
      {tb::ChoosePeriod{1}, true},           {tb::ChoosePeriod{PERIOD_CUSTOM}, false},
      {tb::ChooseRingGroup{0}, true},        {tb::ChooseRingGroup{1}, true},
      {tb::ChooseRingGroup{9}, false},       // beyond the list: nothing
      {tb::ChooseShift{1}, true},            {tb::ChooseSaved{0}, true},
      {tb::ChooseSaved{3}, false},           {tb::ClickShow{}, true},
      {tb::ClickSave{}, false},
  };
  // Each event gets a fresh state, so no choice carries over to the next case.
  for (const auto& c : cases) {
    ReportState r;
    Actions out;
    EXPECT_EQ(apply_toolbar_events(r, m, {c.e}, out), c.run) << c.e.index();
  }
  // A period chosen and "Εμφάνιση" clicked in the same frame: one run. A saved definition
  // is applied first (it changes the page), then the run.
  ReportState r;
  Actions out;
  // The events only report that a run is wanted; honour_run_request turns that into an action
  // afterwards. This is how two reasons in one frame give a single run, and how the run lands
  // behind the saved definition although the click came before it.
  bool run = apply_toolbar_events(r, m, {tb::ChoosePeriod{2}, tb::ClickShow{}, tb::ChooseSaved{0}}, out);
  honour_run_request(run, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_TRUE(std::holds_alternative<act::ApplySavedReport>(std::get<ReportAction>(out[0])));
  EXPECT_EQ(runs(out), 1u);
  // The chosen period is written at once, whereas the saved definition waits in the actions until
  // they are applied.
  EXPECT_EQ(r.criteria.period, 2);
  Actions none;
  honour_run_request(false, none);
  EXPECT_TRUE(none.empty());

  // Applied after the frame: the definition's page, then the run for it.
  TestApp t;
  t->session.meta = m;
  t->page = Page::Summary;
  // The order of the actions matters here: the definition's type and view move the app from
  // Summary to RgMembers, and the run that follows must see that page.
  apply_actions(*t, out);
  EXPECT_EQ(t->page, Page::RgMembers);
  EXPECT_EQ(t->reports.report_title, "Ομάδες");
}

TEST(SaveWindow, OpensWithTheTitleAndTheApplyRule) {
  ReportState r;
  r.report_title = "Μηνιαία";
  open_save_dialog(r, Page::Summary);
  EXPECT_TRUE(r.save_dialog_open);
  EXPECT_EQ(r.save_name, "Μηνιαία");
  EXPECT_TRUE(r.save_as_new);
  r.applied_saved_id = 5;
  // Opening the window again recomputes the choice from applied_saved_id, so the earlier true does
  // not linger.
  open_save_dialog(r, Page::Summary);
  EXPECT_FALSE(r.save_as_new) << "saving updates the applied definition by default";
}

TEST(TrafficGrouping, OnlyAnotherGroupingRebuilds) {
  ReportState r;
  // Hour is the grouping a new state starts with, so choosing it changes nothing. The result tells
  // the caller whether the view needs rebuilding.
  EXPECT_FALSE(choose_grouping(r, TrafficGrouping::Hour));
  EXPECT_TRUE(choose_grouping(r, TrafficGrouping::Month));
  EXPECT_EQ(r.traffic_grouping, TrafficGrouping::Month);
  EXPECT_FALSE(choose_grouping(r, TrafficGrouping::Month));
}

TEST(FileNames, ExcelFollowsTheCurrentCriteria) {
  ReportCriteria c;
  c.period = PERIOD_CUSTOM;
  c.from = PickerDate{2026, 12, 10};
  c.to = PickerDate{2026, 12, 7};
  // The range is reversed on purpose: the name takes the 7th from the "to" field as entered,
  // neither the later date, the 10th, nor today, the 16th.
  EXPECT_EQ(excel_file_name(Page::ByQueue, c, day(2026, 12, 16)), "by_queue_2026-12-07.xlsx");
  c.period = 0;
  EXPECT_EQ(excel_file_name(Page::Summary, c, day(2025, 3, 3)), "summary_2025-03-03.xlsx");
  // The prefix is the report type, which the ring group pages share, so RgMissed gives the same
  // name as RgSummary would. Users has an empty type, which leaves the bare underscore below.
  EXPECT_EQ(excel_file_name(Page::RgMissed, c, day(2025, 3, 3)), "ringgroups_2025-03-03.xlsx");
  EXPECT_EQ(excel_file_name(Page::Users, c, day(2025, 3, 3)), "_2025-03-03.xlsx");
}

TEST(FileNames, PdfReducedToAPlainName) {
  struct Case {
    const char* server;
    const char* proposed;
  };
  // What follows the last slash, backslash or colon is kept, then control characters, leading dots
  // and trailing dots and spaces go. A missing .pdf is added, whatever the case of an existing
  // one, and an empty stem becomes "report". So "name. . " shrinks to "name" and gives "name.pdf",
  // while "evil.exe" keeps its ending and gives "evil.exe.pdf".
  const Case cases[] = {
      {"summary_2025-03-03.pdf", "summary_2025-03-03.pdf"},
      {"Σύνοψη Μαρτίου.PDF", "Σύνοψη Μαρτίου.PDF"},
      {"../../etc/passwd", "passwd.pdf"},
      {"C:\\Windows\\System32\\evil.exe", "evil.exe.pdf"},
      {"a:b.pdf", "b.pdf"},
      {"report", "report.pdf"},
      {"", "report.pdf"},
      {".", "report.pdf"},
      {"..", "report.pdf"},
      {".pdf", "report.pdf"},
      {"x/", "report.pdf"},
      {"...hidden.pdf", "hidden.pdf"},
      {"name. . ", "name.pdf"},
      {"tab\there\x01.pdf", "tabhere.pdf"},
  };
  for (const auto& c : cases) EXPECT_EQ(pdf_file_name(c.server), c.proposed) << c.server;
  std::string long_name(300, 'a');
  std::string p = pdf_file_name(long_name + ".pdf");
  // The limit applies to the stem, not the whole name: 300 letters are cut to 120 and the
  // extension is put back, 124 characters in all.
  EXPECT_EQ(p, std::string(120, 'a') + ".pdf");
  EXPECT_TRUE(looks_like_pdf("%PDF-1.4\n"));
  // The dash belongs to the signature, and it must stand at the very start of the data.
  EXPECT_FALSE(looks_like_pdf("%PDF"));
  EXPECT_FALSE(looks_like_pdf("<html>%PDF-1.4"));
  EXPECT_FALSE(looks_like_pdf(""));
}

TEST(ReportBody, SelectionsFilterAndPageKeys) {
  const Json m = twelve_listed();
  const Date today = day(2026, 12, 9);
  ReportCriteria c;
  // The criteria are captured by reference, so each call builds the body from whatever c holds at
  // that moment.
  auto body = [&](Page p, const std::string& title = "") { return report_params(c, title, p, m, today); };
  Json b = body(Page::Summary);
  EXPECT_EQ(b.size(), 16u);
  // Keys come out in alphabetical order, which makes an exact comparison possible. An empty title,
  // no ring group, no shift and no view are written as null rather than left out.
  EXPECT_EQ(b.dump(),
            R"({"agents":[],"filter_agents":false,"from":"2026-12-09","initial_period":10,"interval":10,"max_period":60,)"
            R"("min_talk":0,"min_wait":0,"queues":[],"rgroup":null,"shift_id":null,"sl":20,"title":null,"to":"2026-12-09",)"
            R"("type":"summary","view":null})");
  c.agents = ids(101, 12);
  c.queues = ids(601, 12);
  EXPECT_EQ(body(Page::Summary)["agents"], Json::array()) << "all is written as []";
  EXPECT_EQ(body(Page::Summary)["queues"], Json::array());
  EXPECT_FALSE(body(Page::Summary)["filter_agents"]);
  c.agents = {"105", "101", "103"};
  c.queues = {"602", "999"};  // one listed, one the server no longer lists
  b = body(Page::Summary);
  EXPECT_EQ(b["agents"], Json::parse(R"(["101","103","105"])"));
  EXPECT_TRUE(b["filter_agents"]);
  // Stale ids are dropped before sending: of 602 and 999 only the first remains.
  EXPECT_EQ(b["queues"], Json::parse(R"(["602"])"));
  // Eleven listed and a stale id: not all, and the stale id is not sent.
  c.agents = ids(101, 11);
  c.agents.insert("999");
  b = body(Page::Summary);
  EXPECT_EQ(b["agents"].size(), 11u);
  EXPECT_TRUE(b["filter_agents"]);
  // Only stale ids: sent as all.
  c.agents = {"998", "999"};
  // Dropping both stale ids leaves an empty array, which is also how "all" is written, so
  // filter_agents has to be false to agree with it.
  EXPECT_EQ(body(Page::Summary)["agents"], Json::array());
  EXPECT_FALSE(body(Page::Summary)["filter_agents"]);
  // No agents listed: every selection is sent as it is, never as a filter.
  c.agents = {"101", "102"};
  b = report_params(c, "", Page::Summary, Json::object(), today);
  EXPECT_EQ(b["agents"], Json::parse(R"(["101","102"])"));
  EXPECT_FALSE(b["filter_agents"]);

  c = ReportCriteria{};
  EXPECT_EQ(body(Page::UnansweredList)["type"], "unanswered");
  // Both unanswered pages send the type "unanswered"; the view alone tells them apart, "calls"
  // here and null for the callers.
  EXPECT_EQ(body(Page::UnansweredList)["view"], "calls");
  EXPECT_EQ(body(Page::UnansweredCallers)["view"], Json());
  EXPECT_EQ(body(Page::RgMembers)["view"], "members");
  EXPECT_EQ(body(Page::Users)["type"], "");
  EXPECT_EQ(body(Page::Summary, "Μηνιαία")["title"], "Μηνιαία");
  c.shift_id = -3;
  c.rgroup = "700";
  c.min_talk = -5;
  b = body(Page::RgSummary);
  // Neither this shift nor ring group 700 is in the metadata, yet both are sent as chosen, unlike
  // stale queue and agent ids. The negative talk time also goes out unchanged.
  EXPECT_EQ(b["shift_id"].dump(), "-3");
  EXPECT_EQ(b["rgroup"], "700");
  EXPECT_EQ(b["min_talk"].dump(), "-5");
  // Two bodies of one state are the same bytes whatever the order ids were ticked in.
  ReportCriteria x, y;
  for (const char* id : {"603", "601", "602"}) x.queues.insert(id);
  for (const char* id : {"601", "602", "603"}) y.queues.insert(id);
  EXPECT_EQ(report_params(x, "", Page::ByQueue, m, today).dump(), report_params(y, "", Page::ByQueue, m, today).dump());
}

TEST(ExtensionFilterNote, FollowsTheRequestsFilter) {
  const Json m = twelve_listed();
  ReportCriteria c;
  c.agents = {"101", "102", "105"};
  EXPECT_EQ(extension_filter_note(c, Page::Summary, m),
            "Φίλτρο εσωτερικών: μόνο κλήσεις που απάντησαν ή κουδούνισαν στα 3 επιλεγμένα (101, 102, 105)");
  c.agents = ids(101, 11);
  c.agents.insert("999");
  // At most six ids are spelled out, then an ellipsis, while the count covers all eleven listed
  // ones.
  EXPECT_EQ(extension_filter_note(c, Page::Summary, m),
            "Φίλτρο εσωτερικών: μόνο κλήσεις που απάντησαν ή κουδούνισαν στα 11 επιλεγμένα (101, 102, 103, 104, 105, 106, …)")
      << "counted and listed without the id the server no longer lists";
  c.agents = {"999"};
  EXPECT_EQ(extension_filter_note(c, Page::Summary, m), "") << "sent as all: no note";
  c.agents = {"101"};
  EXPECT_EQ(extension_filter_note(c, Page::Traffic, m), "");
  // The ring group pages show no extension chooser, but a selection made elsewhere still applies
  // to them, so the note has to appear.
  EXPECT_NE(extension_filter_note(c, Page::RgCalls, m), "");
  EXPECT_EQ(extension_filter_note(c, Page::Summary, Json::object()), "");
}

TEST(SelectionWindow, ItemsButtonsAndPlaces) {
  const Json m = Json::parse(R"({"queues":[{"queue":"600","name":"Γραμματεία ## Κτίριο Β"},{"queue":601,"name":""},
      {"queue":"602","name":"%s ###x"},"not an object"]})");
  auto items = selection_items(m, false);
  // The entry that is not an object still takes a place, with an empty id and text, so items stay
  // in step with the JSON list. That is also why "" turns up among the chosen ids below.
  ASSERT_EQ(items.size(), 4u);
  // Names are kept letter for letter, including "##" and "%s", so whatever draws them must not
  // read them as markup or as a format string.
  EXPECT_EQ(items[0].text, "600 - Γραμματεία ## Κτίριο Β");
  EXPECT_EQ(items[1].text, "601") << "no name: the id alone";
  EXPECT_EQ(items[2].text, "602 - %s ###x");
  EXPECT_EQ(items[3].text, "");
  std::set<std::string> chosen{"999"};
  select_all_listed(chosen, m, false);
  EXPECT_EQ(chosen, (std::set<std::string>{"", "600", "601", "602", "999"})) << "a chosen id the list lacks stays";
  set_chosen(chosen, "600", false);
  // Ids are added without checking them against the list: 700 is not a listed queue.
  set_chosen(chosen, "700", true);
  EXPECT_EQ(chosen.count("600"), 0u);
  EXPECT_EQ(chosen.count("700"), 1u);
  EXPECT_EQ(selection_window_spec(true).title, "Εσωτερικά");
  EXPECT_EQ(selection_window_spec(false).list_key, "queues");

  // On the program's own window size: apart from each other and from the middle, where
  // the save window opens.
  for (float w : {1360.0f, 980.0f, 1920.0f}) {
    const float h = 822;
    // The area starts at y = 38, below whatever lies above it, and is 822 high, so a window has to
    // end by 860. The first argument picks the list: true for extensions, false for queues.
    WindowPlace q = selection_window_place(false, 0, 38, w, h);
    WindowPlace a = selection_window_place(true, 0, 38, w, h);
    EXPECT_FLOAT_EQ(q.w, 320);
    EXPECT_FLOAT_EQ(q.h, 420);
    EXPECT_LE(q.x + q.w, a.x) << w;
    EXPECT_LE(a.x + a.w, w) << w;
    EXPECT_GE(q.y, 38);
    EXPECT_LE(q.y + q.h, 38 + h);
    // The narrowest width is the tight case. At 980 the save window spans 340 to 640, so the
    // queues window, 320 wide, must start at 20 or less, and the extensions window between 640 and
    // 660.
    EXPECT_LE(q.x + q.w, w / 2 - 150) << "clear of a save window centred and 300 wide, at " << w;
    EXPECT_GE(a.x, w / 2 + 150) << w;
  }
}
