/*
 * Checks the tables and blocks that the summary page builders make of a reply, down to the Greek
 * labels and number formats. Each test parses a small JSON literal, passes it through compact()
 * and gives the result to a builder, then compares texts or block positions. A test that changes
 * its reply compacts it again, as the builders take the compacted form.
 */
#include <gtest/gtest.h>

#include "compact_reply.h"

#include "block_dump.h"
#include "model/summary_pages.h"
#include "test_literals.h"

namespace {

// Copies the texts into strings of its own, so the result may outlive a table built only for the
// call. Each row needs at least one cell.
std::vector<std::string> first_column(const Table& t) {
  std::vector<std::string> out;
  for (const auto& r : t.rows) out.emplace_back(r[0].text);
  return out;
}
}  // namespace

TEST(WaitTable, BucketLabels) {
  // The shown lower bound is the bucket's own, cut toward zero, plus one: 9.9 gives 10, -3.5 gives
  // -2 and a missing one gives 1. 1e300 stops at the largest 64-bit integer instead of
  // overflowing. Bounds sent as strings count as 0, hence "1–0″", and a row without "hi" becomes
  // the open last bucket.
  Json reply = parse(R"({"wait": {"rows": [
      {"lo": 0, "hi": 10},
      {"lo": 9.9, "hi": 20.25},
      {"hi": 30},
      {"lo": -3.5, "hi": 40},
      {"lo": 1e300, "hi": 50},
      {"lo": "60", "hi": "70"},
      {"lo": 60.5}
  ]}})");
  EXPECT_EQ(first_column(build_wait_table(compact(reply))),
            (std::vector<std::string>{"έως 10″", "10–20.25″", "1–30″", "-2–40″", "9223372036854775807–50″", "1–0″",
                                      "πάνω από 60.5″"}));
  // The first bucket uses only its upper bound, whatever its lower one.
  EXPECT_EQ(first_column(build_wait_table(compact(parse(R"({"wait": {"rows": [{"lo": 5, "hi": 12}]}})")))),
            std::vector<std::string>{"έως 12″"});
}

TEST(WaitTable, RowsNotAnArrayGiveNone) {
  Table t = build_wait_table(compact(parse(R"({"wait": {"rows": {"lo": 0}}})")));
  EXPECT_TRUE(t.rows.empty());
  EXPECT_FALSE(t.totals);
  EXPECT_FALSE(t.sort);
}

TEST(DetailTables, TransferRowOnlyWithTransfers) {
  // 2 of 8 gives 25,0%. A zero agent_hangup keeps its row, while a zero transfer removes its own,
  // leaving 9 rows of 10.
  Json reply = parse(R"({"details": {"answered": {"count": 8, "agent_hangup": 0, "caller_hangup": 6, "transfer": 2}}})");
  Table t = answered_details_table(compact(reply));
  ASSERT_EQ(t.rows.size(), 10u);
  EXPECT_EQ(block_dump::row(t.rows[7]), "\"Έκλεισε ο agent\" | \"0 (0,0%)\"");
  EXPECT_EQ(block_dump::row(t.rows[9]), "\"Μεταβιβάστηκαν\" | \"2 (25,0%)\"");
  reply["details"]["answered"]["transfer"] = 0;
  EXPECT_EQ(answered_details_table(compact(reply)).rows.size(), 9u);
}

TEST(DetailTables, CausesInTheirFixedOrderOthersIgnored) {
  // ABANDON at zero gets no row and the lower-case key matches no cause. 1230 of 1234 is 99,68%,
  // shown as 99,7%.
  Json reply = parse(R"({"details": {"unanswered": {"count": 1234, "by_cause":
      {"EXITWITHKEY": 1, "EXITEMPTY": 3, "EXITWITHTIMEOUT": 1230, "ABANDON": 0, "abandon": 5}}}})");
  EXPECT_EQ(first_column(unanswered_details_table(compact(reply))),
            (std::vector<std::string>{"Πλήθος", "Λήξη χρόνου αναμονής", "Έξοδος με πλήκτρο",
                                      "Τμήμα χωρίς διαθέσιμους agents", "Μέση αναμονή πριν το κλείσιμο",
                                      "Μέγιστη αναμονή", "Συνολική αναμονή"}));
  Table t = unanswered_details_table(compact(reply));
  EXPECT_EQ(t.rows[0][1].text, "1.234");
  EXPECT_EQ(t.rows[1][1].text, "1.230 (99,7%)");
}

TEST(SummaryPage, OutgoingSectionSitsBeforeTheCallers) {
  Json reply = parse(R"({"outgoing": {"n": 2, "ans": 1}})");
  auto blocks = build_summary_page(compact(reply));
  // 8 fixed blocks (no hourly chart), the outgoing section without hours (4), the
  // callers' section and table.
  ASSERT_EQ(blocks.size(), 14u);
  // The size check above must stop the test first, as these indexes are unchecked. std::get throws
  // if a block of another kind stands there.
  EXPECT_EQ(std::get<TableBlock>(blocks[7]).table.id, "per_queue");
  EXPECT_EQ(std::get<SectionBlock>(blocks[8]).title, "Εξερχόμενες κλήσεις");
  EXPECT_EQ(std::get<SectionBlock>(blocks[12]).title, "Αναπάντητοι καλούντες");
  EXPECT_EQ(std::get<TableBlock>(blocks[13]).table.id, "unanswered");
}
