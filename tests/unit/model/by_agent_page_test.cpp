/*
 * Checks which agent rows survive filtering and how per-agent counts become a matrix. The first
 * test passes a mixed list through keep_answered_rows and reads the survivors' names. The second
 * builds a matrix from a reply and follows the same idea through to the output: an agent without
 * answered calls adds neither a row nor anything to the totals.
 */
#include <gtest/gtest.h>

#include "compact_reply.h"

#include "model/by_agent_page.h"

TEST(KeepAnsweredRows, OnlyNumbersAboveZero) {
  // The string "5", true, null, a missing field and an entry that is no object all count as not
  // answered, as do 0 and -2. The fraction 0.5 passes, so the test is above zero and not at least
  // one.
  std::vector<Json> rows{
      Json{{"agent", "a"}, {"answered", 3}},   Json{{"agent", "b"}, {"answered", 0}},
      Json{{"agent", "c"}, {"answered", "5"}}, Json{{"agent", "d"}, {"answered", nullptr}},
      Json{{"agent", "e"}},                    Json{{"agent", "f"}, {"answered", -2}},
      Json{{"agent", "g"}, {"answered", 0.5}}, Json("not an object"),
      Json{{"agent", "h"}, {"answered", true}},
  };
  CompactJson doc = compact(Json(rows));
  // Both iterators come from the one named doc, so they bound the same array; two separate
  // compact() calls would not.
  auto kept = keep_answered_rows(std::vector<JsonRef>(doc.root().begin(), doc.root().end()));
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(text(kept[0], "agent"), "a");
  EXPECT_EQ(text(kept[1], "agent"), "g");
}

// Rows in answered order (ties keep the reply's order); cells read the row key's object.
TEST(AgentMatrixTable, RowsColumnsAndTotals) {
  // Agent 104 answered nothing, so its k1 of 9 must not appear anywhere. Agent 103 has a string
  // where the counts should be, which reads as no counts but keeps the row.
  Json reply = Json::parse(R"({"per_agent": [
    {"agent": "101", "answered": 2, "by_x": {"k1": 2}},
    {"agent": "102", "name": "Νίκος", "answered": 5, "by_x": {"k1": 1, "k2": 4}},
    {"agent": "103", "answered": 2, "by_x": "none"},
    {"agent": "104", "answered": 0, "by_x": {"k1": 9}}
  ]})");
  // The column list pairs a key inside by_x with its heading, and its order sets the order of the
  // columns between the label and the sum.
  Table t = build_agent_matrix_table(compact(reply), "m", "Τίτλος", "by_x", {{"k1", "Α"}, {"k2", "Β"}});
  EXPECT_EQ(t.headers, (std::vector<std::string>{"Εσωτερικό", "Α", "Β", "Σύνολο"}));
  EXPECT_TRUE(t.heat);
  EXPECT_EQ(t.first_col_width, 230.0f);
  EXPECT_FALSE(t.sort);
  ASSERT_EQ(t.rows.size(), 3u);
  EXPECT_EQ(t.rows[0][0].text, "102 - Νίκος");
  EXPECT_EQ(t.rows[1][0].text, "101");
  EXPECT_EQ(t.rows[2][0].text, "103");
  EXPECT_EQ(t.rows[0][2].text, "4");
  EXPECT_EQ(t.rows[0][2].kind, CellKind::Heat);
  // Agent 101 has no k2, and a zero in a heat cell is drawn as a dot. The sum column, of kind
  // Count, writes its zero as "0".
  EXPECT_EQ(t.rows[1][2].text, "·");
  EXPECT_EQ(t.rows[2][3].text, "0");
  EXPECT_EQ(t.rows[2][3].kind, CellKind::Count);
  ASSERT_TRUE(t.totals);
  // k1 gives 1 + 2 + 0 = 3 and k2 gives 4, so the corner is 7; with 104 counted, k1 would be 12.
  EXPECT_EQ((*t.totals)[1].text, "3");
  EXPECT_EQ((*t.totals)[2].text, "4");
  EXPECT_EQ((*t.totals)[3].text, "7");
}
