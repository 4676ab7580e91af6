// A search over a kept view (model/view_search.h) shows, block for block, the page the
// builder makes from scratch with that search, with the same column widths: on every
// golden reply of every page with a search, over one run of keystrokes that narrows,
// widens and clears. Also: a header click between keystrokes, and the report state's
// keystroke path, which never searches a view kept for another reply or other options.
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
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

std::vector<ViewBlock> built_with(const GoldenCase& c, std::string_view search) {
  ReportInputs in = c.options;
  in.search = trim_unicode(search);
  return build_report_page(c.page, c.reply, in);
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
    ViewSearchIndex index = index_view(view);
    ASSERT_TRUE(index.searched);
    ++searched_cases;
    for (const char* key : kKeystrokes) {
      const std::string typed = key == kOwnSearch ? c.own_search : key;
      SCOPED_TRACE("search \"" + typed + "\"");
      ASSERT_TRUE(index_matches(index, view));
      search_view(view, index, trim_unicode(typed));
      const std::vector<ViewBlock> fresh = built_with(c, typed);
      ASSERT_EQ(dump_blocks(view), dump_blocks(fresh));
      expect_fresh_widths(view, fresh);
    }
  }
  EXPECT_EQ(searched_cases, cases.size());
}

TEST(ViewSearch, OnlyPagesWithASearchAreIndexedAsSearched) {
  const Json reply = parse_json_or_null(read_view_file(fs::path(ORVANTA_TESTS_DIR) / "golden/summary/full.reply.json"));
  std::vector<ViewBlock> view = build_report_page(Page::Summary, reply, {});
  const std::string before = dump_blocks(view);
  ViewSearchIndex index = index_view(view);
  EXPECT_FALSE(index.searched);
  search_view(view, index, "zzz");  // nothing on this page is searched
  EXPECT_EQ(dump_blocks(view), before);
  for (std::size_t n = 0; const Table* t = table_by_number(view, n); ++n) EXPECT_EQ(t->widths, column_widths(*t));
}

// A header click sorts the shown rows; the next keystroke brings the builder's order back
// (as a rebuild did), and a click after it sorts the new matches like the built page's.
TEST(ViewSearch, SortBetweenKeystrokes) {
  const Json reply =
      parse_json_or_null(read_view_file(fs::path(ORVANTA_TESTS_DIR) / "golden/answered_list/calls.reply.json"));
  ReportInputs in;
  std::vector<ViewBlock> view = build_report_page(Page::AnsweredList, reply, in);
  ViewSearchIndex index = index_view(view);
  auto list_of = [](std::vector<ViewBlock>& v) { return const_cast<Table*>(table_by_number(v, 0)); };
  ASSERT_NE(list_of(view), nullptr);
  const std::size_t rows = list_of(view)->rows.size();
  ASSERT_GE(rows, 2u);

  for (const char* typed : {"", "2", "Μ"}) {
    SCOPED_TRACE(typed);
    search_view(view, index, typed);
    in.search = typed;
    std::vector<ViewBlock> fresh = build_report_page(Page::AnsweredList, reply, in);
    ASSERT_EQ(dump_blocks(view), dump_blocks(fresh));
    for (std::size_t column : {2u, 5u, 5u}) {  // the second click on 5 turns the order round
      sort_table_by_column(*list_of(view), column);
      sort_table_by_column(*list_of(fresh), column);
      EXPECT_EQ(dump_blocks(view), dump_blocks(fresh)) << "column " << column;
    }
    EXPECT_EQ(list_of(view)->rows.size(), rows);  // the rows themselves never move
  }
}

// The report state: a keystroke searches the kept view; another option or a new reply
// builds the page again, never searching what was kept for the old one.
TEST(ViewSearch, TheReportStateKeepsTheViewOnlyForItsReplyAndOptions) {
  auto golden = [](const char* file) {
    return parse_json_or_null(read_view_file(fs::path(ORVANTA_TESTS_DIR) / "golden" / file));
  };
  auto built = [](Page page, const Json& reply, const ReportState& r) {
    ReportInputs in;
    in.search = trim_unicode(r.search_text);
    in.only_not_answered_later = r.only_not_answered_later;
    return dump_blocks(build_report_page(page, reply, in));
  };
  ReportState r;
  const Json first = golden("unanswered_callers/full.reply.json");
  r.loaded_report = LoadedReport{first, Page::UnansweredCallers, "", Json::object()};
  rebuild_report_view(r);
  ASSERT_TRUE(r.loaded_report->kept.built);

  r.search_text = " 69 ";
  update_report_view(r);
  EXPECT_EQ(dump_blocks(*r.view), built(Page::UnansweredCallers, first, r));
  r.only_not_answered_later = false;  // a rebuild: that option is the builder's
  update_report_view(r);
  EXPECT_EQ(dump_blocks(*r.view), built(Page::UnansweredCallers, first, r));
  EXPECT_FALSE(r.loaded_report->kept.only_not_answered_later);

  // A new reply of another page arrives while the old view is still on screen.
  const Json second = golden("answered_list/calls.reply.json");
  r.loaded_report = LoadedReport{second, Page::AnsweredList, "", Json::object()};
  EXPECT_FALSE(r.loaded_report->kept.built);
  r.search_text = "2";
  update_report_view(r);
  EXPECT_EQ(dump_blocks(*r.view), built(Page::AnsweredList, second, r));
  r.search_text = "20";
  update_report_view(r);
  EXPECT_EQ(dump_blocks(*r.view), built(Page::AnsweredList, second, r));
}

// A reply's page made on the report worker, with the options of its request, is shown
// with the search typed while the reply was on its way; made with an option that has
// changed since, it is built again here.
TEST(ViewSearch, APageMadeOnTheReportWorkerIsShownAsIfBuiltHere) {
  auto golden = [](const char* file) {
    return parse_json_or_null(read_view_file(fs::path(ORVANTA_TESTS_DIR) / "golden" / file));
  };
  auto built = [](const Json& reply, const ReportState& r) {
    ReportInputs in;
    in.search = trim_unicode(r.search_text);
    in.only_not_answered_later = r.only_not_answered_later;
    return dump_blocks(build_report_page(Page::UnansweredCallers, reply, in));
  };
  const Json reply = golden("unanswered_callers/full.reply.json");
  // Made of another reply than the one delivered (never so in the program): which page
  // is shown tells whether the worker's was taken.
  const Json other = golden("unanswered_callers/empty.reply.json");
  for (bool option_changed : {false, true}) {
    SCOPED_TRACE(option_changed ? "an option changed meanwhile" : "the same options");
    TestApp t;
    ReportState& r = t->reports;
    r.generation = 3;
    r.run.page = Page::UnansweredCallers;
    std::any made = report_preparer(r, Page::UnansweredCallers)(other);
    ASSERT_NE(std::any_cast<PreparedView>(&made), nullptr);
    r.search_text = " 69 ";
    if (option_changed) r.only_not_answered_later = false;
    ReportDone done{reply, 3};
    done.prepared = std::move(made);
    t.send(std::move(done));
    poll_worker_results(*t);
    ASSERT_TRUE(r.view);
    ASSERT_NE(built(reply, r), built(other, r));
    EXPECT_EQ(dump_blocks(*r.view), built(option_changed ? reply : other, r));
    EXPECT_EQ(r.loaded_report->kept.only_not_answered_later, r.only_not_answered_later);
    // The next keystroke searches what was kept.
    r.search_text = "6";
    update_report_view(r);
    ASSERT_NE(built(reply, r), built(other, r));
    EXPECT_EQ(dump_blocks(*r.view), built(option_changed ? reply : other, r));
  }
}
