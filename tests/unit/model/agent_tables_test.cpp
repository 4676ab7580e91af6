/*
 * Feeds small JSON replies, packed by compact(), to the per-agent and workload table builders and
 * checks what comes back. Two tests compare the whole table as dump_table text, so a change to a
 * heading, a row's place, a cell's text or its raw value shows up as a string difference. The
 * others look at single cells or at whether a table is built at all. In the dump a cell reads
 * kind:"shown text"=value, followed by bad where the cell is flagged. Text and value are checked
 * apart because the text is rounded while the value is not.
 */
#include <gtest/gtest.h>

#include "compact_reply.h"

#include "block_dump.h"
#include "model/agent_tables.h"
#include "test_literals.h"

namespace {
}  // namespace

// Rows come in falling order of answered calls, and 101 and 105, tied at 12, stay in reply order.
// Agent 102 is left out because answered and offered are both 0, even with 5 unanswered rings; 103
// stays because it was offered 3.
TEST(PerAgentTable, RowsCellsAndOrder) {
  // The share of the total divides by kpis.ans, not by the sum of the rows: 20/40 gives 50,0% and
  // 12/40 gives 30,0%. A name that is a number or empty is ignored, so those labels are the bare
  // extension.
  Json reply = parse(R"({
    "kpis": {"ans": 40},
    "per_agent": [
      {"agent": "101", "name": "Μαρία", "answered": 12, "offered": 16, "rang_no_answer": 4, "rna_lost": 1,
       "avg_wait": 59.5, "avg_talk": 3599.4, "max_talk": 3600, "total_talk": -2, "agent_hangup": 3},
      {"agent": "102", "answered": 0, "offered": 0, "rang_no_answer": 5},
      {"agent": 103, "name": 7, "answered": 0, "offered": 3},
      {"agent": "104", "name": "", "answered": 20, "offered": 20},
      {"agent": "105", "name": "Νίκος", "answered": 12, "offered": 12, "rna_lost": 0}
    ]})");
  // For 101 the answer rate is 12/16 = 0.75 and the hangup share 3/12 = 0.25. For 103 the hangup
  // share would divide by 0 answered calls, so it shows a dash with value -1, while its answer
  // rate 0/3 is a real 0. A single lost call marks its cell bad; zero does not.
  EXPECT_EQ(dump_table(build_per_agent_table(compact(reply))),
            "table per_agent \"Ανά εσωτερικό\" width=230 sort=1 desc\n"
            "  headers \"Εσωτερικό\" \"Απαντ.\" \"% του συνόλου\" \"Κουδούνισαν\" \"% απάντ.\" \"Χωρίς απάντ.\" "
            "\"…και χάθηκαν\" \"Αναμ. καλούντα\" \"Μέση διάρκ.\" \"Μέγ. διάρκ.\" \"Συν. ομιλίας\" \"Έκλεισε ο agent\"\n"
            "  row \"104\" | count:\"20\"=20 | pct:\"50,0%\"=0.5 | count:\"20\"=20 | pct:\"100,0%\"=1 | count:\"0\"=0 | "
            "count:\"0\"=0 | dur:\"0:00\"=0 | dur:\"0:00\"=0 | dur:\"0:00\"=0 | dur:\"0:00\"=0 | pct:\"0,0%\"=0\n"
            "  row \"101 - Μαρία\" | count:\"12\"=12 | pct:\"30,0%\"=0.3 | count:\"16\"=16 | pct:\"75,0%\"=0.75 | "
            "count:\"4\"=4 | count:\"1\"=1 bad | dur:\"1:00\"=59.5 | dur:\"59:59\"=3599.4 | dur:\"1:00:00\"=3600 | "
            "dur:\"0:00\"=-2 | pct:\"25,0%\"=0.25\n"
            "  row \"105 - Νίκος\" | count:\"12\"=12 | pct:\"30,0%\"=0.3 | count:\"12\"=12 | pct:\"100,0%\"=1 | "
            "count:\"0\"=0 | count:\"0\"=0 | dur:\"0:00\"=0 | dur:\"0:00\"=0 | dur:\"0:00\"=0 | dur:\"0:00\"=0 | "
            "pct:\"0,0%\"=0\n"
            "  row \"103\" | count:\"0\"=0 | pct:\"0,0%\"=0 | count:\"3\"=3 | pct:\"0,0%\"=0 | count:\"0\"=0 | "
            "count:\"0\"=0 | dur:\"0:00\"=0 | dur:\"0:00\"=0 | dur:\"0:00\"=0 | dur:\"0:00\"=0 | pct:\"–\"=-1\n");
}

TEST(PerAgentTable, NoKpisGivesDashesAndNoRowsSortsAscending) {
  Table t = build_per_agent_table(compact(parse(R"({"per_agent": [{"agent": "1", "answered": 2}]})")));
  ASSERT_EQ(t.rows.size(), 1u);
  // Without kpis there is no total to divide by, so the share is a dash with value -1, which stays
  // distinct from a true 0%.
  EXPECT_EQ(t.rows[0][2].text, "–");
  EXPECT_EQ(t.rows[0][2].value, -1.0);

  // Here per_agent is an object instead of an array, which counts as no rows even though it holds
  // an agent.
  Table empty = build_per_agent_table(compact(parse(R"({"per_agent": {"agent": "1"}})")));
  EXPECT_TRUE(empty.rows.empty());
  EXPECT_FALSE(empty.totals);
  ASSERT_TRUE(empty.sort);
  // The sort column is still answered calls, but with no rows the direction is ascending, unlike
  // the descending sort of the filled table above.
  EXPECT_EQ(empty.sort->column, 1u);
  EXPECT_TRUE(empty.sort->ascending);
}

// Agent 103 has neither answered nor outgoing calls, so it is dropped despite 999 seconds of talk,
// and those seconds stay out of the totals too: incoming 100 + 0 + 3600 = 3700, outgoing 20 + 300
// = 320, together 4020.
TEST(WorkloadTable, LongestTotalTalkFirstWithTotals) {
  Json rows = parse(R"([
    {"agent": "101", "name": "Μαρία", "answered": 3, "total_talk": 100, "out_n": 1, "out_ans": 1, "out_talk": 20},
    {"agent": "102", "answered": 0, "total_talk": 0, "out_n": 2, "out_ans": 1, "out_talk": 300},
    {"agent": "103", "answered": 0, "total_talk": 999, "out_n": 0, "out_talk": 999},
    {"agent": "104", "answered": 5, "total_talk": 3600}
  ])");
  // The last two arguments name the fields that hold the extension and the incoming talk time; the
  // next test passes other names for rows of another shape.
  auto t = workload_table(compact(rows), "agent", "total_talk");
  ASSERT_TRUE(t);
  EXPECT_EQ(dump_table(*t),
            "table workload \"Εισερχόμενες + εξερχόμενες ανά εσωτερικό\" width=230 sort=6 desc\n"
            "  headers \"Εσωτερικό\" \"Εισερχ. απαντ.\" \"Ομιλία εισερχ.\" \"Εξερχόμενες\" \"Απαντ. εξερχ.\" "
            "\"Ομιλία εξερχ.\" \"Ομιλία σύνολο\"\n"
            "  row \"104\" | count:\"5\"=5 | dur:\"1:00:00\"=3600 | count:\"0\"=0 | count:\"0\"=0 | dur:\"0:00\"=0 | "
            "dur:\"1:00:00\"=3600\n"
            "  row \"102\" | count:\"0\"=0 | dur:\"0:00\"=0 | count:\"2\"=2 | count:\"1\"=1 | dur:\"5:00\"=300 | "
            "dur:\"5:00\"=300\n"
            "  row \"101 - Μαρία\" | count:\"3\"=3 | dur:\"1:40\"=100 | count:\"1\"=1 | count:\"1\"=1 | dur:\"0:20\"=20 | "
            "dur:\"2:00\"=120\n"
            "  totals \"Σύνολο\" | count:\"8\"=8 | dur:\"1:01:40\"=3700 | count:\"3\"=3 | count:\"2\"=2 | "
            "dur:\"5:20\"=320 | dur:\"1:07:00\"=4020\n");
}

TEST(WorkloadTable, NoneWithoutOutgoingCalls) {
  Json rows = parse(R"([{"ext": "201", "answered": 4, "talk": 50, "out_n": 0}, {"ext": "202"}])");
  // No row has out_n above zero, so there is no table at all, even though 201 answered calls.
  EXPECT_FALSE(workload_table(compact(rows), "ext", "talk"));
  EXPECT_FALSE(workload_table(JsonRef(), "ext", "talk"));
  // Outgoing calls alone are enough to keep a row and to build the table, though out_ans and
  // out_talk are absent.
  Json members = parse(R"([{"ext": "201", "name": "Ομάδα", "answered": 0, "talk": 5, "out_n": 2}])");
  auto t = workload_table(compact(members), "ext", "talk");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->rows[0][0].text, "201 - Ομάδα");
  EXPECT_EQ(t->rows[0][2].value, 5.0);
}
