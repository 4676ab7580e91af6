// A search over a kept view (model/view_search.h) shows, block for block, the page the
// builder makes from scratch with that search, with the same column widths: on every
// golden reply of every page with a search, over one run of keystrokes that narrows,
// widens and clears. Also: a header click between keystrokes, and the report state's
// keystroke path, which never searches a view kept for another reply or other options.
#include <gtest/gtest.h>

#include "compact_reply.h"

#include <any>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/dispatch.h"
#include "app/reports/report_run.h"
#include "block_dump.h"
#include "model/format.h"
#include "model/report_builders.h"
#include "model/sort.h"
#include "model/table_layout.h"
#include "model/view_search.h"
#include "test_app.h"

namespace fs = std::filesystem;

namespace {
struct SearchedPage {
  const char* folder;
  Page page;
};
// Every page whose builder takes a search.
const SearchedPage kPages[] = {
    {"answered_list", Page::AnsweredList}, {"unanswered_list", Page::UnansweredList},
    {"lost_by_agent", Page::LostByAgent},  {"direct", Page::Direct},
    {"outgoing", Page::Outgoing},          {"agent_pauses", Page::AgentPauses},
    {"rg_calls", Page::RgCalls},           {"rg_missed", Page::RgMissed},
    {"unanswered_callers", Page::UnansweredCallers},
};

std::string read_view_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The keystrokes, in order on one kept view: each is compared with a fresh build. The
// case's own search (from its options file) is typed at the marked place.
constexpr const char* kOwnSearch = "<own>";
const char* const kKeystrokes[] = {
    "",              // nothing typed yet
    "α",             // one letter
    "Α",             // the same in capitals
    "ΚΏΣΤΑΣ",        // capitals with an accent and a word-final sigma
    "ΠΑΠΑΔΌΠΟΥΛΟΣ",  //
    "ΚΩΣ",           // lowers to "κως"...
    "ΚΩΣΤ",          // ...which "κωστ" does not contain: a search of every row again
    "2",             // digits, narrowing
    "20",            //
    "201",           //
    "0",             // widening
    "zzzz",          // no match
    "zzzzz",         // narrowing from no match
    "Μ",             // narrowing then widening
    "Μα",            //
    "Μαρ",           //
    "Μα",            //
    "  μα  ",        // blanks around are trimmed
    "",              // cleared
    kOwnSearch,      //
    "/",             //
    kOwnSearch,      //
    "",              // cleared again
};

struct GoldenCase {
  std::string where;
  Page page;
  Json reply;
  ReportInputs options;  // the case's options, its search apart
  std::string own_search;
};

std::vector<GoldenCase> golden_cases() {
  std::vector<GoldenCase> out;
  const std::string suffix = ".reply.json";
  for (const SearchedPage& p : kPages) {
    const fs::path folder = fs::path(ORVANTA_TESTS_DIR) / "golden" / p.folder;
    std::vector<fs::path> replies;
    for (const auto& e : fs::directory_iterator(folder)) {
      const std::string name = e.path().filename().string();
      if (name.ends_with(suffix)) replies.push_back(e.path());
    }
    std::sort(replies.begin(), replies.end());
    for (const fs::path& r : replies) {
      const std::string name = r.filename().string();
      const std::string stem = name.substr(0, name.size() - suffix.size());
      GoldenCase c{std::string(p.folder) + "/" + stem, p.page, parse_json_or_null(read_view_file(r)), {}, {}};
      const fs::path options = folder / (stem + ".options.json");
      if (fs::exists(options)) {
        const Json o = parse_json_or_null(read_view_file(options));
        c.own_search = text(o, "search");
        if (member(o, "only_not_answered_later").is_boolean())
          c.options.only_not_answered_later = flag(o, "only_not_answered_later");
      }
      out.push_back(std::move(c));
    }
  }
  return out;
}

Json golden_reply(const char* file) {
  return parse_json_or_null(read_view_file(fs::path(ORVANTA_TESTS_DIR) / "golden" / file));
}

std::vector<ViewBlock> built_with(const GoldenCase& c, std::string_view search) {
  ReportInputs in = c.options;
  in.search = trim_unicode(search);
  return build_report_page(c.page, compact(c.reply), in);
}

// Every table's widths in the searched view against column_widths of the fresh table.
void expect_fresh_widths(const std::vector<ViewBlock>& view, const std::vector<ViewBlock>& fresh) {
  for (std::size_t n = 0; const Table* t = table_by_number(fresh, n); ++n) {
    const Table* shown = table_by_number(view, n);
    ASSERT_NE(shown, nullptr) << "table " << n;
    EXPECT_EQ(shown->widths, column_widths(*t)) << "table " << t->id;
  }
}
}  // namespace

TEST(ViewSearch, EveryKeystrokeShowsTheBuiltPageWithItsWidths) {
  const std::vector<GoldenCase> cases = golden_cases();
  ASSERT_GE(cases.size(), std::size(kPages));
  std::size_t searched_cases = 0;
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.where);
    std::vector<ViewBlock> view = built_with(c, "");
    const ViewSearchIndex index = index_view(view);
    ViewState state = initial_view_state(index);
    ASSERT_TRUE(index.searched);
    ++searched_cases;
    for (const char* key : kKeystrokes) {
      const std::string typed = key == kOwnSearch ? c.own_search : key;
      SCOPED_TRACE("search \"" + typed + "\"");
      search_view(view, index, state, trim_unicode(typed));
      const std::vector<ViewBlock> fresh = built_with(c, typed);
      ASSERT_EQ(dump_blocks(view), dump_blocks(fresh));
      expect_fresh_widths(view, fresh);
    }
  }
  EXPECT_EQ(searched_cases, cases.size());
}

TEST(ViewSearch, OnlyPagesWithASearchAreIndexedAsSearched) {
  const Json reply = parse_json_or_null(read_view_file(fs::path(ORVANTA_TESTS_DIR) / "golden/summary/full.reply.json"));
  std::vector<ViewBlock> view = build_report_page(Page::Summary, compact(reply), {});
  const std::string before = dump_blocks(view);
  const ViewSearchIndex index = index_view(view);
  ViewState state = initial_view_state(index);
  EXPECT_FALSE(index.searched);
  search_view(view, index, state, "zzz");  // nothing on this page is searched
  EXPECT_EQ(dump_blocks(view), before);
  for (std::size_t n = 0; const Table* t = table_by_number(view, n); ++n) EXPECT_EQ(t->widths, column_widths(*t));
}

// A header click sorts the shown rows, worked out away from the view (as the view worker
// does) like sort_table_by_column sorts the built page; the next keystroke brings the
// builder's order back (as a rebuild did), and a click after it sorts the new matches.
TEST(ViewSearch, SortBetweenKeystrokes) {
  const Json reply =
      parse_json_or_null(read_view_file(fs::path(ORVANTA_TESTS_DIR) / "golden/answered_list/calls.reply.json"));
  ReportInputs in;
  std::vector<ViewBlock> view = build_report_page(Page::AnsweredList, compact(reply), in);
  const ViewSearchIndex index = index_view(view);
  ViewState state = initial_view_state(index);
  ViewSortKeys keys;
  auto list_of = [](std::vector<ViewBlock>& v) { return const_cast<Table*>(table_by_number(v, 0)); };
  ASSERT_NE(list_of(view), nullptr);
  const std::size_t rows = list_of(view)->rows.size();
  ASSERT_GE(rows, 2u);

  for (const char* typed : {"", "2", "Μ"}) {
    SCOPED_TRACE(typed);
    search_view(view, index, state, typed);
    in.search = typed;
    std::vector<ViewBlock> fresh = build_report_page(Page::AnsweredList, compact(reply), in);
    ASSERT_EQ(dump_blocks(view), dump_blocks(fresh));
    for (std::size_t column : {2u, 5u, 5u, 0u}) {  // the second click on 5 turns the order round
      ViewPatch patch = sort_patch(index, state, keys, 0, column);
      apply_patch(view, index, patch);
      sort_table_by_column(*list_of(fresh), column);
      EXPECT_EQ(dump_blocks(view), dump_blocks(fresh)) << "column " << column;
      expect_fresh_widths(view, fresh);
    }
    EXPECT_EQ(list_of(view)->rows.size(), rows);  // the rows themselves never move
  }
}

// The report state: a keystroke searches the kept page; another option or a new reply
// builds the page again, never searching what was kept for the old one.
TEST(ViewSearch, TheReportStateKeepsThePageOnlyForItsReplyAndOptions) {
  auto built = [](Page page, const Json& reply, const ReportState& r) {
    ReportInputs in;
    in.search = trim_unicode(r.search_text);
    in.only_not_answered_later = r.only_not_answered_later;
    return dump_blocks(build_report_page(page, compact(reply), in));
  };
  ReportState r;
  const Json first = golden_reply("unanswered_callers/full.reply.json");
  r.loaded_report = LoadedReport{share_reply(compact(first)), Page::UnansweredCallers, "", Json::object()};
  rebuild_report_view(r);
  ASSERT_TRUE(settle_view_jobs(r));
  ASSERT_TRUE(r.view && r.view.page()->indexed);

  r.search_text = " 69 ";
  update_report_view(r);
  ASSERT_TRUE(settle_view_jobs(r));
  EXPECT_EQ(dump_blocks(*r.view), built(Page::UnansweredCallers, first, r));
  const KeptPage* searched = r.view.page().get();
  r.only_not_answered_later = false;  // a rebuild: that option is the builder's
  update_report_view(r);
  ASSERT_TRUE(settle_view_jobs(r));
  EXPECT_EQ(dump_blocks(*r.view), built(Page::UnansweredCallers, first, r));
  EXPECT_NE(r.view.page().get(), searched);
  EXPECT_FALSE(r.view.page()->only_not_answered_later);

  // A new reply of another page arrives while the old view is still on screen.
  const Json second = golden_reply("answered_list/calls.reply.json");
  r.loaded_report = LoadedReport{share_reply(compact(second)), Page::AnsweredList, "", Json::object()};
  r.search_text = "2";
  update_report_view(r);
  ASSERT_TRUE(settle_view_jobs(r));
  EXPECT_EQ(dump_blocks(*r.view), built(Page::AnsweredList, second, r));
  r.search_text = "20";
  update_report_view(r);
  ASSERT_TRUE(settle_view_jobs(r));
  EXPECT_EQ(dump_blocks(*r.view), built(Page::AnsweredList, second, r));
}

// A reply's page made on the report worker, with the options of its request, is shown
// with the search typed while the reply was on its way; made with an option that has
// changed since, it is built again.
TEST(ViewSearch, APageMadeOnTheReportWorkerIsShownAsIfBuiltHere) {
  auto built = [](const Json& reply, const ReportState& r) {
    ReportInputs in;
    in.search = trim_unicode(r.search_text);
    in.only_not_answered_later = r.only_not_answered_later;
    return dump_blocks(build_report_page(Page::UnansweredCallers, compact(reply), in));
  };
  const Json reply = golden_reply("unanswered_callers/full.reply.json");
  // Made of another reply than the one delivered (never so in the program): which page
  // is shown tells whether the worker's was taken.
  const Json other = golden_reply("unanswered_callers/empty.reply.json");
  for (bool option_changed : {false, true}) {
    for (const char* typed : {"", " 69 "}) {
      SCOPED_TRACE(std::string(option_changed ? "an option changed meanwhile" : "the same options") + ", \"" +
                   typed + "\"");
      TestApp t;
      ReportState& r = t->reports;
      r.generation = 3;
      r.run.page = Page::UnansweredCallers;
      std::any made = report_preparer(r, Page::UnansweredCallers)(compact(other));
      ASSERT_NE(std::any_cast<PreparedView>(&made), nullptr);
      r.search_text = typed;
      if (option_changed) r.only_not_answered_later = false;
      ReportDone done{compact(reply), 3};
      done.prepared = std::move(made);
      t.send(std::move(done));
      poll_worker_results(*t);
      // Shown at once when there is nothing to search or build.
      EXPECT_EQ(r.view.has_value(), !option_changed && std::string_view(typed).empty());
      EXPECT_EQ(view_busy(r), !r.view.has_value());
      ASSERT_TRUE(settle_view_jobs(r));
      ASSERT_TRUE(r.view);
      ASSERT_NE(built(reply, r), built(other, r));
      EXPECT_EQ(dump_blocks(*r.view), built(option_changed ? reply : other, r));
      EXPECT_EQ(r.view.page()->only_not_answered_later, r.only_not_answered_later);
      // The next keystroke searches what was kept.
      r.search_text = "6";
      update_report_view(r);
      ASSERT_TRUE(settle_view_jobs(r));
      ASSERT_NE(built(reply, r), built(other, r));
      EXPECT_EQ(dump_blocks(*r.view), built(option_changed ? reply : other, r));
    }
  }
}

namespace {
// One thing the user does on a report page.
struct ViewStep {
  enum Kind { Type, Only, Grouping, Click } kind;
  std::string text;  // Type: the whole search field
  bool flag = false;  // Only
  TrafficGrouping grouping = TrafficGrouping::Hour;
  std::size_t table = 0, column = 0;  // Click
};
ViewStep typing(std::string t) { return ViewStep{ViewStep::Type, std::move(t)}; }
ViewStep only_later(bool v) { return ViewStep{ViewStep::Only, "", v}; }
ViewStep grouping_to(TrafficGrouping g) { return ViewStep{ViewStep::Grouping, "", false, g}; }
ViewStep header(std::size_t table, std::size_t column) { return ViewStep{ViewStep::Click, "", false, {}, table, column}; }

// What the page shows after the steps so far, made as the interface thread always made
// it: the builder's page from scratch with the search and options, then the header
// clicks since the last keystroke or option, sorted in place.
struct ExpectedView {
  Page page;
  const Json* reply;
  ReportInputs in;
  std::vector<std::pair<std::size_t, std::size_t>> clicks;
  std::vector<ViewBlock> view() const {
    ReportInputs i = in;
    i.search = trim_unicode(i.search);
    std::vector<ViewBlock> v = build_report_page(page, compact(*reply), i);
    for (auto [table, column] : clicks)
      if (Table* t = view_table_at(v, table); t && column < t->headers.size()) sort_table_by_column(*t, column);
    return v;
  }
  void step(const ViewStep& s) {
    switch (s.kind) {
      case ViewStep::Type: in.search = s.text; clicks.clear(); break;
      case ViewStep::Only: in.only_not_answered_later = s.flag; clicks.clear(); break;
      case ViewStep::Grouping: in.grouping = s.grouping; clicks.clear(); break;
      case ViewStep::Click: clicks.emplace_back(s.table, s.column); break;
    }
  }
};

void do_step(TestApp& t, const ViewStep& s) {
  ReportState& r = t->reports;
  switch (s.kind) {
    case ViewStep::Type: r.search_text = s.text; update_report_view(r); break;
    case ViewStep::Only: r.only_not_answered_later = s.flag; update_report_view(r); break;
    case ViewStep::Grouping: r.traffic_grouping = s.grouping; update_report_view(r); break;
    case ViewStep::Click: apply_header_click(r, s.table, s.column); break;
  }
}
}  // namespace

// Golden replies through a run of typing, clearing, options and header clicks, done by the
// view worker: after each step, once its result is in, the page and every table's column
// widths are those of the builder's page from scratch with today's search and sorts. The
// same steps posted in bursts (results arriving while newer jobs wait) end on the same page,
// never showing an older job's result after a newer one's.
TEST(ViewJobs, EveryStepShowsWhatTheInterfaceThreadBuilt) {
  struct Case {
    const char* file;
    Page page;
    std::vector<ViewStep> steps;
  };
  const std::vector<Case> cases = {
      {"unanswered_callers/full.reply.json", Page::UnansweredCallers,
       {typing("6"), typing("69"), header(0, 1), header(0, 1), only_later(false), header(0, 0), typing("69 "), typing(""),
        header(0, 2), only_later(true), typing("Μ"), header(0, 3), header(0, 3), typing("")}},
      {"answered_list/calls.reply.json", Page::AnsweredList,
       {header(0, 2), typing("2"), header(0, 5), header(0, 5), header(0, 1), typing("20"), typing("zzz"), header(0, 0),
        typing("Μα"), header(0, 4), typing(""), header(0, 9), header(7, 0), typing("Μ")}},
      {"traffic/hours.reply.json", Page::Traffic,
       {header(0, 1), grouping_to(TrafficGrouping::Day), header(0, 0), header(0, 0), grouping_to(TrafficGrouping::Weekday),
        header(1, 1), grouping_to(TrafficGrouping::Month), grouping_to(TrafficGrouping::Hour), header(0, 2)}},
  };
  for (const Case& c : cases) {
    Json reply = golden_reply(c.file);
    if (c.page == Page::Traffic) {
      // One reply with rows for every grouping.
      reply["traffic"]["day"] = golden_reply("traffic/days.reply.json")["traffic"]["day"];
      reply["traffic"]["dow"] = golden_reply("traffic/weekdays.reply.json")["traffic"]["dow"];
      reply["traffic"]["weekday_count"] = golden_reply("traffic/weekdays.reply.json")["traffic"]["weekday_count"];
      reply["traffic"]["month"] = golden_reply("traffic/months.reply.json")["traffic"]["month"];
    }
    for (bool bursts : {false, true}) {
      SCOPED_TRACE(std::string(c.file) + (bursts ? ", in bursts" : ", step by step"));
      TestApp t;
      ReportState& r = t->reports;
      r.loaded_report = LoadedReport{share_reply(compact(reply)), c.page, "", Json::object()};
      rebuild_report_view(r);
      ExpectedView want{c.page, &reply, {}, {}};
      ASSERT_TRUE(settle_view_jobs(r));
      ASSERT_EQ(dump_blocks(*r.view), dump_blocks(want.view()));
      for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const ViewStep& s = c.steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        do_step(t, s);
        want.step(s);
        EXPECT_TRUE(view_busy(r)) << "the spinner shows until the step's result is in";
        if (bursts && i % 4 != 3) {
          poll_view_jobs(r);  // whatever arrived is taken over or dropped
          continue;
        }
        ASSERT_TRUE(settle_view_jobs(r));
        EXPECT_FALSE(view_busy(r));
        const std::vector<ViewBlock> fresh = want.view();
        ASSERT_EQ(dump_blocks(*r.view), dump_blocks(fresh));
        expect_fresh_widths(*r.view, fresh);
      }
      ASSERT_TRUE(settle_view_jobs(r));
      const std::vector<ViewBlock> fresh = want.view();
      EXPECT_EQ(dump_blocks(*r.view), dump_blocks(fresh));
      expect_fresh_widths(*r.view, fresh);
    }
  }
}

// A result is taken over only while it belongs to the newest job and to the loaded reply:
// the view never goes back to an older job's page, and a view dropped meanwhile stays so.
TEST(ViewJobs, ResultsOfOlderJobsAndOtherRepliesAreDropped) {
  const Json reply = golden_reply("answered_list/calls.reply.json");
  ReportState r;
  r.loaded_report = LoadedReport{share_reply(compact(reply)), Page::AnsweredList, "", Json::object()};
  rebuild_report_view(r);
  r.search_text = "2";
  update_report_view(r);
  // The first job's result alone, as if it had arrived before the second was done.
  ViewWork work;
  std::optional<ViewResult> first =
      run_view_job(work, view_job::Build{nullptr, r.loaded_report->reply, Page::AnsweredList, true,
                                         TrafficGrouping::Hour, ""},
                   r.view_jobs.posted() - 1);
  ASSERT_TRUE(first && first->page);
  ASSERT_TRUE(settle_view_jobs(r));
  const std::string searched = dump_blocks(*r.view);
  ReportInputs in;
  in.search = "2";
  EXPECT_EQ(searched, dump_blocks(build_report_page(Page::AnsweredList, compact(reply), in)));

  // The logout drops the view and the report: a late result changes nothing.
  apply_header_click(r, 0, 1);
  r.loaded_report.reset();
  rebuild_report_view(r);
  EXPECT_FALSE(r.view);
  EXPECT_FALSE(view_busy(r));
  std::this_thread::sleep_for(std::chrono::milliseconds(0));
  ASSERT_TRUE(settle_view_jobs(r));
  poll_view_jobs(r);
  EXPECT_FALSE(r.view);
}

// Which queued job a later one makes pointless: a keystroke or a new page makes earlier
// keystrokes and sorts pointless, a new page every job before it; a sort none.
TEST(ViewJobs, WhatALaterJobSupersedes) {
  const ViewJob build = view_job::Build{}, search = view_job::Search{"a"}, sort = view_job::Sort{0, 1},
                adopt = view_job::Adopt{};
  struct Row {
    const ViewJob* job;
    const ViewJob* later;
    bool superseded;
  };
  const Row rows[] = {
      {&sort, &sort, false},    {&sort, &search, true},   {&sort, &build, true},    {&sort, &adopt, true},
      {&search, &sort, false},  {&search, &search, true}, {&search, &build, true},  {&search, &adopt, true},
      {&build, &sort, false},   {&build, &search, false}, {&build, &build, true},   {&build, &adopt, true},
      {&adopt, &search, false}, {&adopt, &build, true},
  };
  for (const Row& row : rows)
    EXPECT_EQ(view_job_superseded(*row.job, *row.later), row.superseded)
        << row.job->index() << " then " << row.later->index();
}
