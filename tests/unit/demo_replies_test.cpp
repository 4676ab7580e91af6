// The demo replies of the incoming-call pages show every block their builders can make,
// with tables as wide as their headers and totals that agree with the rows.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "block_dump.h"
#include "model/report_builders.h"

namespace {
// Reads the reply as raw bytes from the source tree. A missing file gives empty text, which ends
// as a null reply, so the failure shows up in the block list of the calling test and not here.
Json demo_reply(const std::string& key) {
  std::ifstream in(std::string(ORVANTA_SOURCE_DIR) + "/demo/" + key + ".json", std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return parse_json_or_null(ss.str());
}

// "kpis", "chart hourly", "table per_queue", "group" ... one word or two per block.
std::vector<std::string> block_names(const std::vector<ViewBlock>& blocks) {
  // Only charts and tables add their id, since a page may hold several of either. The final branch
  // takes whatever alternative is left as a note.
  std::vector<std::string> names;
  for (const auto& b : blocks) {
    if (auto* c = std::get_if<ChartBlock>(&b)) names.push_back("chart " + c->chart.id);
    else if (auto* t = std::get_if<TableBlock>(&b)) names.push_back("table " + t->table.id);
    else if (std::holds_alternative<KpisBlock>(b)) names.push_back("kpis");
    else if (std::holds_alternative<SectionBlock>(b)) names.push_back("section");
    else if (std::holds_alternative<TableGroupBlock>(b)) names.push_back("group");
    else names.push_back("note");
  }
  return names;
}

// Uses EXPECT throughout, so one bad row does not hide the others, and the trace puts the table's
// id on each failure. Totals are optional, but when present they need one cell per header just as
// a row does.
void expect_well_formed(const Table& t) {
  SCOPED_TRACE(t.id);
  EXPECT_FALSE(t.rows.empty());
  for (const auto& r : t.rows) EXPECT_EQ(r.size(), t.headers.size());
  if (t.totals) {
    EXPECT_EQ(t.totals->size(), t.headers.size());
  }
}

// Tables can sit directly in a block or inside a group, so both places are visited. A chart needs
// at least one label and exactly one figure per label in both of its series.
void expect_tables_well_formed(const std::vector<ViewBlock>& blocks) {
  for (const auto& b : blocks) {
    if (auto* t = std::get_if<TableBlock>(&b)) expect_well_formed(t->table);
    if (auto* g = std::get_if<TableGroupBlock>(&b))
      for (const auto& gt : g->tables) expect_well_formed(gt);
    if (auto* c = std::get_if<ChartBlock>(&b)) {
      EXPECT_FALSE(c->chart.labels.empty()) << c->chart.id;
      EXPECT_EQ(c->chart.labels.size(), c->chart.answered.size()) << c->chart.id;
      EXPECT_EQ(c->chart.labels.size(), c->chart.unanswered.size()) << c->chart.id;
    }
  }
}

// The totals row of a count column equals the sum of its rows.
double column_sum(const Table& t, std::size_t col) {
  // Adds the numeric cell values, not the displayed texts. The column must exist in every row, as
  // the index is not checked here.
  double s = 0;
  for (const auto& r : t.rows) s += r[col].value;
  return s;
}
}  // namespace

TEST(DemoReplies, DashboardShowsEveryBlock) {
  auto blocks = build_report_page(Page::Dashboard, demo_reply("dashboard"), {});
  // The exact order matters beyond this comparison: the std::get calls below pick blocks by
  // position and throw if another kind stands there.
  EXPECT_EQ(block_names(blocks), (std::vector<std::string>{"kpis", "kpis", "chart hourly", "chart out_hourly",
                                                           "chart pq_chart", "table per_queue", "table per_agent"}));
  expect_tables_well_formed(blocks);
  // Counting from zero, position 5 is "table per_queue", after two kpis and three charts.
  const Table& pq = std::get<TableBlock>(blocks[5]).table;
  // Exact comparison of doubles works here because whole-number counts add up without rounding.
  for (std::size_t col : {1, 2, 3}) EXPECT_EQ(column_sum(pq, col), (*pq.totals)[col].value) << col;
}

TEST(DemoReplies, SummaryShowsEveryBlock) {
  auto blocks = build_report_page(Page::Summary, demo_reply("summary"), {});
  // Positions 2, 6 and 12 of this list (daily_t, the group, out_daily_t) are read again below, so
  // a block added before them shifts those indices too.
  EXPECT_EQ(block_names(blocks),
            (std::vector<std::string>{"kpis", "chart daily", "table daily_t", "chart hourly", "section", "table wait",
                                      "group", "chart pq_chart", "table per_queue", "section", "kpis",
                                      "chart out_daily", "table out_daily_t", "chart out_hourly", "section",
                                      "table unanswered"}));
  expect_tables_well_formed(blocks);
  const Table& daily = std::get<TableBlock>(blocks[2]).table;
  for (std::size_t col : {1, 2, 3}) EXPECT_EQ(column_sum(daily, col), (*daily.totals)[col].value) << col;
  const Table& out = std::get<TableBlock>(blocks[12]).table;
  // The outgoing table is summed over columns 1, 2 and 5, not the 1, 2 and 3 of the daily table.
  for (std::size_t col : {1, 2, 5}) EXPECT_EQ(column_sum(out, col), (*out.totals)[col].value) << col;
  // The detail tables show a transfer row and at least two exit causes.
  const auto& group = std::get<TableGroupBlock>(blocks[6]).tables;
  EXPECT_EQ(group[0].rows.size(), 10u);
  EXPECT_GE(group[1].rows.size(), 6u);
}

TEST(DemoReplies, ServiceLevelShowsEveryBlock) {
  auto blocks = build_report_page(Page::ServiceLevel, demo_reply("service_level"), {});
  EXPECT_EQ(block_names(blocks), (std::vector<std::string>{"kpis", "chart wait", "table wait", "table per_queue",
                                                           "chart daily"}));
  expect_tables_well_formed(blocks);
}

TEST(DemoReplies, UnansweredCallersShowEveryStatus) {
  ReportInputs all;
  // The filter is set off explicitly because the loop below looks for the ✓ rows as well as the
  // other statuses.
  all.only_not_answered_later = false;
  auto blocks = build_report_page(Page::UnansweredCallers, demo_reply("unanswered"), all);
  EXPECT_EQ(block_names(blocks), (std::vector<std::string>{"kpis", "section", "table unanswered"}));
  expect_tables_well_formed(blocks);
  const Table& t = std::get<TableBlock>(blocks[2]).table;
  bool later = false, callback = false, callback_unanswered = false, none = false;
  for (const auto& r : t.rows) {
    // The status is the seventh column. Each flag collects over all rows, so a status needs to
    // appear only once, in any row.
    const std::string& s = r[6].text;
    later |= s.starts_with("✓");
    // The two callback forms are kept apart by their ending: a ↻ text that ends in "(δεν
    // απάντησε)" sets only callback_unanswered, so one such row cannot stand for both.
    callback |= s.starts_with("↻") && !s.ends_with("(δεν απάντησε)");
    callback_unanswered |= s.ends_with("(δεν απάντησε)");
    none |= s.starts_with("✕");
  }
  EXPECT_TRUE(later && callback && callback_unanswered && none);
}
