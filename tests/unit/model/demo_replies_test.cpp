// The demo replies of the incoming-call pages show every block their builders can make,
// with tables as wide as their headers and totals that agree with the rows.
#include <gtest/gtest.h>

#include "compact_reply.h"

#include <fstream>
#include <sstream>

#include "block_dump.h"
#include "model/report_builders.h"

namespace {
// The file is read in binary mode so that its bytes reach the parser unchanged. A file that cannot
// be opened is not reported here: the text stays empty, and the page checks of the calling test
// have to catch it.
Json demo_reply(const std::string& key) {
  std::ifstream in(std::string(ORVANTA_SOURCE_DIR) + "/demo/" + key + ".json", std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return parse_json_or_null(ss.str());
}

// "kpis", "chart hourly", "table per_queue", "group" ... one word or two per block.
std::vector<std::string> block_names(const std::vector<ViewBlock>& blocks) {
  // The names come out in page order, and the tests compare whole vectors, so a moved block fails
  // just like a missing or an extra one. Charts and tables carry their id, since a page may hold
  // several of them.
  std::vector<std::string> names;
  for (const auto& b : blocks) {
    // The last else names whatever the tests above it did not match, so a new kind of block would
    // read as "note" until it gets a branch of its own.
    if (auto* c = std::get_if<ChartBlock>(&b)) names.push_back("chart " + c->chart.id);
    else if (auto* t = std::get_if<TableBlock>(&b)) names.push_back("table " + t->table.id);
    else if (std::holds_alternative<KpisBlock>(b)) names.push_back("kpis");
    else if (std::holds_alternative<SectionBlock>(b)) names.push_back("section");
    else if (std::holds_alternative<TableGroupBlock>(b)) names.push_back("group");
    else names.push_back("note");
  }
  return names;
}

// A table without rows counts as a failure here, because the demo is meant to show content in each
// table. Cells are counted against the headers, not against the first row, so a table whose rows
// are all equally wrong is also caught.
void expect_well_formed(const Table& t) {
  // The trace adds the table id to each failure below, which would otherwise not tell which table
  // of the page it came from.
  SCOPED_TRACE(t.id);
  EXPECT_FALSE(t.rows.empty());
  for (const auto& r : t.rows) EXPECT_EQ(r.size(), t.headers.size());
  // Totals are optional, so a table without them passes; when present they need one cell per
  // header, even where a column has no sum to show.
  if (t.totals) {
    EXPECT_EQ(t.totals->size(), t.headers.size());
  }
}

// A block holds one alternative at a time, so at most one of the three tests matches. Tables
// inside a group get the same checks as tables that stand alone, while cards, sections and notes
// are passed over.
void expect_tables_well_formed(const std::vector<ViewBlock>& blocks) {
  for (const auto& b : blocks) {
    if (auto* t = std::get_if<TableBlock>(&b)) expect_well_formed(t->table);
    if (auto* g = std::get_if<TableGroupBlock>(&b))
      for (const auto& gt : g->tables) expect_well_formed(gt);
    if (auto* c = std::get_if<ChartBlock>(&b)) {
      EXPECT_FALSE(c->chart.labels.empty()) << c->chart.id;
      EXPECT_EQ(c->chart.labels.size(), c->chart.answered.size()) << c->chart.id;
      // A chart marked single draws one series, so the length of its unanswered series is not
      // compared. Otherwise both series need one value per label.
      if (!c->chart.single) {
        EXPECT_EQ(c->chart.labels.size(), c->chart.unanswered.size()) << c->chart.id;
      }
    }
  }
}

// The totals row of a count column equals the sum of its rows.
double column_sum(const Table& t, std::size_t col) {
  // The sum uses the numeric value of the cells, not their formatted text. The index is not
  // checked, so col must be lower than the width of each row.
  double s = 0;
  for (const auto& r : t.rows) s += r[col].value;
  return s;
}
}  // namespace

TEST(DemoReplies, DashboardShowsEveryBlock) {
  // The empty braces give default inputs: the page is built as it looks before a reader searches,
  // filters or groups.
  auto blocks = build_report_page(Page::Dashboard, compact(demo_reply("dashboard")), {});
  EXPECT_EQ(block_names(blocks), (std::vector<std::string>{"kpis", "kpis", "chart hourly", "chart out_hourly",
                                                           "chart pq_chart", "table per_queue", "table per_agent"}));
  expect_tables_well_formed(blocks);
  // Index 5 is the "table per_queue" entry of the list above, so it has to move along with that
  // list. Columns 1 to 3 hold call counts; the later columns are ratios and durations, which do
  // not add up to their total.
  const Table& pq = std::get<TableBlock>(blocks[5]).table;
  for (std::size_t col : {1, 2, 3}) EXPECT_EQ(column_sum(pq, col), (*pq.totals)[col].value) << col;
}

TEST(DemoReplies, SummaryShowsEveryBlock) {
  auto blocks = build_report_page(Page::Summary, compact(demo_reply("summary")), {});
  EXPECT_EQ(block_names(blocks),
            (std::vector<std::string>{"kpis", "chart daily", "table daily_t", "chart hourly", "section", "table wait",
                                      "group", "chart pq_chart", "table per_queue", "section", "kpis",
                                      "chart out_daily", "table out_daily_t", "chart out_hourly", "section",
                                      "table unanswered"}));
  expect_tables_well_formed(blocks);
  // Indexes 2, 12 and 6 below point at "daily_t", "out_daily_t" and the table group in the list
  // above. A block added before one of them shifts the index, and std::get then throws if it meets
  // another kind of block.
  const Table& daily = std::get<TableBlock>(blocks[2]).table;
  for (std::size_t col : {1, 2, 3}) EXPECT_EQ(column_sum(daily, col), (*daily.totals)[col].value) << col;
  const Table& out = std::get<TableBlock>(blocks[12]).table;
  // For outgoing calls the summed columns are 1, 2 and 5; the columns between and after them are
  // left out of the comparison.
  for (std::size_t col : {1, 2, 5}) EXPECT_EQ(column_sum(out, col), (*out.totals)[col].value) << col;
  // The detail tables show a transfer row and at least two exit causes.
  const auto& group = std::get<TableGroupBlock>(blocks[6]).tables;
  // The first table of the group is pinned to an exact row count, the second to a minimum, so
  // extra rows in the demo data may extend the second without touching this test.
  EXPECT_EQ(group[0].rows.size(), 10u);
  EXPECT_GE(group[1].rows.size(), 6u);
}

TEST(DemoReplies, ServiceLevelShowsEveryBlock) {
  auto blocks = build_report_page(Page::ServiceLevel, compact(demo_reply("service_level")), {});
  EXPECT_EQ(block_names(blocks), (std::vector<std::string>{"kpis", "chart wait", "table wait", "table per_queue",
                                                           "chart daily"}));
  expect_tables_well_formed(blocks);
}

TEST(DemoReplies, UnansweredCallersShowEveryStatus) {
  ReportInputs all;
  // The filter is switched off so that callers who were answered later stay in the table; the "✓"
  // check below depends on such rows.
  all.only_not_answered_later = false;
  auto blocks = build_report_page(Page::UnansweredCallers, compact(demo_reply("unanswered")), all);
  EXPECT_EQ(block_names(blocks), (std::vector<std::string>{"kpis", "section", "table unanswered"}));
  expect_tables_well_formed(blocks);
  const Table& t = std::get<TableBlock>(blocks[2]).table;
  // The flags gather over all rows, so the order of the rows does not matter and one row of each
  // status is enough.
  bool later = false, callback = false, callback_unanswered = false, none = false;
  for (const auto& r : t.rows) {
    // Column 6 holds the status text. The view points into the table owned by blocks, which lives
    // until the end of the test.
    const std::string_view s = r[6].text;
    later |= s.starts_with("✓");
    // The mark "↻" covers two statuses, told apart by the ending "(δεν απάντησε)", meaning that
    // the caller did not pick up. A row with that ending therefore sets callback_unanswered and
    // leaves callback as it was.
    callback |= s.starts_with("↻") && !s.ends_with("(δεν απάντησε)");
    callback_unanswered |= s.ends_with("(δεν απάντησε)");
    none |= s.starts_with("✕");
  }
  EXPECT_TRUE(later && callback && callback_unanswered && none);
}

namespace {
// The reference points into blocks, so the vector must be kept in a variable that outlives it;
// passing a temporary would leave it dangling. std::get throws when block i is not a table.
const Table& demo_table(const std::vector<ViewBlock>& blocks, std::size_t i) { return std::get<TableBlock>(blocks[i]).table; }
std::string note_of(const std::vector<ViewBlock>& blocks, std::size_t i) { return std::get<NoteBlock>(blocks[i]).text; }
// The optional is read without a check, so this is for tables that are known to have a totals row.
double total_of(const Table& t, std::size_t col) { return (*t.totals)[col].value; }
}  // namespace

TEST(DemoReplies, ByQueueMatricesAddUpToTheReport) {
  auto blocks = build_report_page(Page::ByQueue, compact(demo_reply("by_queue")), {});
  EXPECT_EQ(block_names(blocks), (std::vector<std::string>{"kpis", "chart pq_chart", "table per_queue", "table queue_day",
                                                           "table queue_day_un", "table queue_agent", "note"}));
  expect_tables_well_formed(blocks);
  const Table& per_queue = demo_table(blocks, 2);
  const Table& days = demo_table(blocks, 3);
  // The last column of the day matrix holds the row totals, so its totals cell is the grand total.
  // It must match the calls total of the queue table, which shows that no call is lost when the
  // calls are split by day.
  EXPECT_EQ(total_of(days, days.headers.size() - 1), total_of(per_queue, 1));
  const Table& agents = demo_table(blocks, 5);
  // The agent matrix is compared with column 2, the answered calls, and not with column 1. Its
  // last column is summed row by row, without relying on a totals row.
  EXPECT_EQ(column_sum(agents, agents.headers.size() - 1), total_of(per_queue, 2));
  // Seven headers are the queue label, five days and the total.
  EXPECT_EQ(days.headers.size(), 7u);  // a working week
}

TEST(DemoReplies, ByAgentShowsEveryBlock) {
  auto blocks = build_report_page(Page::ByAgent, compact(demo_reply("by_agent")), {});
  EXPECT_EQ(block_names(blocks),
            (std::vector<std::string>{"kpis", "chart agents", "table per_agent", "note", "table workload", "note",
                                      "table agent_day", "table agent_queue", "table agent_hour"}));
  expect_tables_well_formed(blocks);
  const Table& per_agent = demo_table(blocks, 2);
  // Blocks 6, 7 and 8 split the same calls by day, queue and hour, so each grand total has to
  // equal the sum of column 1 of the agent table. An hour matrix with all 24 hours, a label and a
  // total would have 26 headers, which is the bound used below.
  for (std::size_t i : {6, 7, 8}) {
    const Table& m = demo_table(blocks, i);
    EXPECT_EQ(total_of(m, m.headers.size() - 1), column_sum(per_agent, 1)) << m.id;
  }
  // The hour matrix is cut to the working hours.
  EXPECT_LT(demo_table(blocks, 8).headers.size(), 26u);
}

TEST(DemoReplies, TrafficShowsEveryGrouping) {
  // One reply serves all four groupings, because the grouping is chosen through the inputs and not
  // through the reply.
  Json reply = demo_reply("traffic");
  struct Case {
    TrafficGrouping g;
    std::vector<std::string> names;
  };
  // Hour adds two more tables and Weekday adds one with averages, while Day and Month stop after
  // the main table. The main table stays at index 2 in each case, which the loop relies on.
  const Case cases[] = {
      {TrafficGrouping::Hour, {"kpis", "chart tr_hour", "table trt_hour", "table tr_qh", "table tr_qhu"}},
      {TrafficGrouping::Day, {"kpis", "chart tr_day", "table trt_day"}},
      {TrafficGrouping::Weekday, {"kpis", "chart tr_dow", "table trt_dow", "table tr_dow_avg"}},
      {TrafficGrouping::Month, {"kpis", "chart tr_month", "table trt_month"}},
  };
  for (const auto& c : cases) {
    ReportInputs in;
    in.grouping = c.g;
    auto blocks = build_report_page(Page::Traffic, compact(reply), in);
    EXPECT_EQ(block_names(blocks), c.names);
    expect_tables_well_formed(blocks);
    // The expected total is read from the raw reply rather than from a built block, so a grouping
    // that dropped or doubled a call would show.
    EXPECT_EQ(total_of(demo_table(blocks, 2), 1), num(member(reply, "kpis"), "n"));
  }
}

TEST(DemoReplies, CallListsCountEveryCall) {
  auto answered = build_report_page(Page::AnsweredList, compact(demo_reply("answered_list")), {});
  EXPECT_EQ(block_names(answered), (std::vector<std::string>{"kpis", "note", "table ans_list"}));
  expect_tables_well_formed(answered);
  // The count 424 belongs to the demo file, so new demo data for this page needs a new text here.
  EXPECT_EQ(note_of(answered, 1), "424 κλήσεις. Κλικ στην ημερομηνία για λεπτομέρειες και ηχογράφηση.");

  // The unanswered calls are those of the unanswered callers page of the same reply.
  auto unanswered = build_report_page(Page::UnansweredList, compact(demo_reply("unanswered")), {});
  EXPECT_EQ(block_names(unanswered), (std::vector<std::string>{"kpis", "note", "table un_list"}));
  expect_tables_well_formed(unanswered);
  // The rest of the note is left open; the check ends after the count and the fixed words that
  // follow it.
  EXPECT_TRUE(note_of(unanswered, 1).starts_with("71 αναπάντητες κλήσεις: "));

  auto lost = build_report_page(Page::LostByAgent, compact(demo_reply("lost_by_agent")), {});
  EXPECT_EQ(block_names(lost), (std::vector<std::string>{"table lba_sum", "note", "table lba_list"}));
  expect_tables_well_formed(lost);
  // The summary is summed over its rows and compared with the length of the list, so each listed
  // call has to be counted for exactly one row of the summary.
  EXPECT_EQ(column_sum(demo_table(lost, 0), 1), static_cast<double>(demo_table(lost, 2).rows.size()));
}

TEST(DemoReplies, DirectAndOutgoingTotalsCountTheList) {
  auto direct = build_report_page(Page::Direct, compact(demo_reply("direct")), {});
  EXPECT_EQ(block_names(direct), (std::vector<std::string>{"kpis", "note", "table dir_sum", "note", "table dir_list"}));
  expect_tables_well_formed(direct);
  // Block 2 is the summary and block 4 the list, and one row of the list stands for one call.
  EXPECT_EQ(total_of(demo_table(direct, 2), 1), static_cast<double>(demo_table(direct, 4).rows.size()));

  auto outgoing = build_report_page(Page::Outgoing, compact(demo_reply("outgoing")), {});
  EXPECT_EQ(block_names(outgoing), (std::vector<std::string>{"kpis", "table out_sum", "note", "table out_list"}));
  expect_tables_well_formed(outgoing);
  const Table& sum = demo_table(outgoing, 1);
  EXPECT_EQ(total_of(sum, 1), static_cast<double>(demo_table(outgoing, 3).rows.size()));
  // The total in column 1 is checked twice, against the list above and against its own rows here,
  // so a summary that leaves out a row fails even when its total is right.
  EXPECT_EQ(total_of(sum, 1), column_sum(sum, 1));
  EXPECT_EQ(total_of(sum, 2), column_sum(sum, 2));
}

TEST(DemoReplies, AgentPausesShowBothTables) {
  auto blocks = build_report_page(Page::AgentPauses, compact(demo_reply("agent_pauses")), {});
  EXPECT_EQ(block_names(blocks), (std::vector<std::string>{"table pause_sum", "table pause_ev"}));
  expect_tables_well_formed(blocks);
}

TEST(DemoReplies, RingGroupPagesShowEveryBlock) {
  // The four ring group pages read the same reply, so a change to this demo file can affect each
  // of the checks below.
  Json reply = demo_reply("ringgroups");
  auto summary = build_report_page(Page::RgSummary, compact(reply), {});
  EXPECT_EQ(block_names(summary),
            (std::vector<std::string>{"kpis", "chart rg_groups", "table rg_tbl", "chart daily", "table daily_t",
                                      "chart hourly", "section", "kpis", "chart out_daily", "table out_daily_t",
                                      "chart out_hourly", "note"}));
  expect_tables_well_formed(summary);
  const Table& groups = demo_table(summary, 2);
  // Calls whose group is not known are gathered in a row of their own at the end. Without that row
  // the column sums below would fall short of the totals.
  EXPECT_EQ(groups.rows.back()[0].text, "Χωρίς αναγνώριση ομάδας");
  // Column 4 is not part of the sum check.
  for (std::size_t col : {1, 2, 3, 5}) EXPECT_EQ(column_sum(groups, col), total_of(groups, col)) << col;

  auto calls = build_report_page(Page::RgCalls, compact(reply), {});
  EXPECT_EQ(block_names(calls), (std::vector<std::string>{"kpis", "note", "table rg_calls"}));
  expect_tables_well_formed(calls);

  auto members = build_report_page(Page::RgMembers, compact(reply), {});
  EXPECT_EQ(block_names(members), (std::vector<std::string>{"table rg_members", "note", "table workload",
                                                            "table rg_member_group", "note"}));
  expect_tables_well_formed(members);

  auto missed = build_report_page(Page::RgMissed, compact(reply), {});
  EXPECT_EQ(block_names(missed), (std::vector<std::string>{"kpis", "note", "table rg_missed"}));
  expect_tables_well_formed(missed);
}
