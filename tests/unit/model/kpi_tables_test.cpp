/*
 * Checks how the figures of a reply become cards, table rows, charts and totals, from the single
 * KPI row up to the per-queue blocks. Replies are written as short JSON texts, parsed and
 * compacted, and the results are compared either cell by cell or through the text dump of
 * block_dump.h. Much of it covers replies with missing or wrongly typed parts, which have to give
 * zeros, dashes or empty rows rather than an error. Totals are taken from a KPI object passed
 * beside the rows, not added up from the rows.
 */
#include <gtest/gtest.h>

#include "compact_reply.h"

#include "block_dump.h"
#include "model/kpi_tables.h"
#include "test_literals.h"

namespace {
}  // namespace

TEST(ReportThreshold, OnlySignedIntegersCount) {
  struct Case {
    const char* reply;
    std::int64_t want;
  };
  // The threshold has to be stored as an integer that fits in 64 signed bits, whatever its sign;
  // anything else falls back to 20. That covers 30.0, the text "30" and 9223372036854775808, which
  // is one above the largest such integer.
  const Case cases[] = {
      {R"({"sl": 30})", 30},
      {R"({"sl": -5})", -5},
      {R"({"sl": 0})", 0},
      {R"({"sl": 30.0})", 20},
      {R"({"sl": "30"})", 20},
      {R"({"sl": true})", 20},
      {R"({"sl": null})", 20},
      {R"({})", 20},
      {R"([30])", 20},
      {R"({"sl": 9223372036854775807})", 9223372036854775807},
      {R"({"sl": 9223372036854775808})", 20},
      {R"({"sl": -9223372036854775808})", INT64_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(report_threshold(compact(parse(c.reply))), c.want) << c.reply;
}

TEST(IncomingKpis, SixCardsFromTheKpiObject) {
  // The shares are taken of all 1234 calls: 1000 answered gives 81,0% and 900 within the threshold
  // gives 72,9%, not 90% of the answered ones. The seconds sit on rounding borders: 59.5 becomes
  // 1:00 and 3599.4 stays at 59:59.
  Json kpis = parse(R"({"n": 1234, "ans": 1000, "un": 234, "sl": 900, "aw": 59.5, "mw": 3600, "at": 3599.4, "tt": 86400})");
  KpisBlock b = incoming_kpis(compact(kpis), 30);
  std::vector<ViewBlock> blocks{b};
  EXPECT_EQ(dump_blocks(blocks),
            "kpis\n"
            "  card \"Εισερχόμενες κλήσεις\" | \"1.234\" | \"σε τμήματα\"\n"
            "  card \"Απαντήθηκαν\" | \"1.000\" | \"81,0%\"\n"
            "  card \"Αναπάντητες\" | \"234\" | \"19,0%\"\n"
            "  card \"Επίπεδο εξυπηρέτησης\" | \"72,9%\" | \"απάντηση ≤ 30″\"\n"
            "  card \"Μέση αναμονή\" | \"1:00\" | \"μέγιστη 1:00:00\"\n"
            "  card \"Μέση διάρκεια\" | \"59:59\" | \"συνολικά 24:00:00\"\n");
}

TEST(IncomingKpis, MissingKpisGiveZerosAndDashes) {
  KpisBlock b = incoming_kpis(compact(Json()), -5);
  ASSERT_EQ(b.cards.size(), 6u);
  // With a null object the counts and times read as zero, while the percentages have no base and
  // show a dash. The threshold is printed as given, even when negative.
  const char* values[] = {"0", "0", "0", "–", "0:00", "0:00"};
  const char* subs[] = {"σε τμήματα", "–", "–", "απάντηση ≤ -5″", "μέγιστη 0:00", "συνολικά 0:00"};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(b.cards[i].value, values[i]) << i;
    EXPECT_EQ(b.cards[i].sub, subs[i]) << i;
  }
}

TEST(QueueKpiRow, UnansweredRedFromAFifth) {
  struct Case {
    const char* kpi;
    bool bad;
  };
  // The unanswered cell turns red when un / n reaches 0.2: 2 of 10 does, 199 of 1000 at 0.199 does
  // not. With n at zero there is no share to judge, so the cell stays plain.
  const Case cases[] = {
      {R"({"n": 10, "un": 2})", true},   // exactly a fifth
      {R"({"n": 10, "un": 1})", false},
      {R"({"n": 0, "un": 0})", false},
      {R"({"n": 0, "un": 3})", false},   // no base: never red
      {R"({"n": 5, "un": 5})", true},
      {R"({"n": 1000, "un": 199})", false},
      {R"({"n": "10", "un": 9})", false},  // a text is not a number: n reads 0
  };
  for (const auto& c : cases) EXPECT_EQ(queue_kpi_row("x", compact(parse(c.kpi)))[3].bad, c.bad) << c.kpi;
}

TEST(QueueKpiRow, TenCellsWithRatiosAndUnroundedSeconds) {
  // Text and value of a cell are kept apart. The average 12.6 shows as 0:13 but keeps its
  // fraction, and -3 shows as 0:00 but stays -3. Percent cells hold the ratio: 6 of 8 is stored as
  // 0.75.
  NewRow r = queue_kpi_row("600 - Γραμματεία",
                        compact(parse(R"({"n": 8, "ans": 6, "un": 2, "sl": 5, "aw": 12.6, "mw": -3, "at": 61.5, "tt": 369})")));
  Table t = new_table("t", "", {});
  t.rows.push_back(r);
  EXPECT_EQ(dump_table(t),
            "table t \"\" width=190\n"
            "  headers\n"
            "  row \"600 - Γραμματεία\" | count:\"8\"=8 | count:\"6\"=6 | count:\"2\"=2 bad | pct:\"75,0%\"=0.75 | "
            "pct:\"62,5%\"=0.625 | dur:\"0:13\"=12.6 | dur:\"0:00\"=-3 | dur:\"1:02\"=61.5 | dur:\"6:09\"=369\n");
  NewRow empty = queue_kpi_row("", compact(Json()));
  EXPECT_EQ(empty[4].text, "–");
  // A percentage without a base has the value -1, below any share of real counts, so it can be
  // told from a true 0%.
  EXPECT_EQ(empty[4].value, -1.0);
  EXPECT_EQ(empty[5].value, -1.0);
}

TEST(ComparisonTable, RowsInItemOrderAndTotalsAlways) {
  CompactJson one = compact(parse(R"({"n": 1})")), nine = compact(parse(R"({"n": 9})"));
  // The labels are out of alphabetical order on purpose, to show that the table keeps the order of
  // the items. The third item has an empty reference, which gives a row of zeros instead of being
  // dropped.
  std::vector<LabelledRow> items{{"β", one}, {"α", nine}, {"γ", JsonRef()}};
  Table t = comparison_table("daily_t", "Ανά ημέρα", "Ημέρα", items, compact(parse(R"({"n": 10})")));
  EXPECT_EQ(t.headers, (std::vector<std::string>{"Ημέρα", "Κλήσεις", "Απαντ.", "Αναπ.", "% απάντ.", "Επ. εξυπ.",
                                                 "Μέση αναμ.", "Μέγ. αναμ.", "Μέση διάρκ.", "Συν. ομιλίας"}));
  ASSERT_EQ(t.rows.size(), 3u);
  EXPECT_EQ(t.rows[0][0].text, "β");
  EXPECT_EQ(t.rows[1][0].text, "α");
  EXPECT_EQ(t.rows[1][1].value, 9.0);
  EXPECT_EQ(t.rows[2][1].value, 0.0);
  ASSERT_TRUE(t.totals);
  EXPECT_EQ((*t.totals)[0].text, "Σύνολο");
  EXPECT_EQ((*t.totals)[1].value, 10.0);
  EXPECT_FALSE(t.sort);
  EXPECT_EQ(t.first_col_width, 190.0f);

  // Even with no items and a null KPI object the totals row is there, filled with zeros.
  Table none = comparison_table("per_queue", "Ανά τμήμα", "Τμήμα", {}, compact(Json()));
  EXPECT_TRUE(none.rows.empty());
  ASSERT_TRUE(none.totals);
  EXPECT_EQ((*none.totals)[1].text, "0");
}

TEST(RowTests, CallsAnyCallsAndOutgoing) {
  // The predicates read different fields: has_calls looks at "n", has_any_calls also at "direct"
  // and "outgoing", and has_outgoing at "out_n". So {"outgoing": 0.5} passes the second test but
  // not the third. The text "x" has no fields and passes none.
  Json rows = parse(R"([{"n": 1}, {"n": 0, "direct": 2}, {"outgoing": 0.5}, {"out_n": 3}, {}, "x"])");
  const bool calls[] = {true, false, false, false, false, false};
  const bool any[] = {true, true, true, false, false, false};
  const bool out[] = {false, false, false, true, false, false};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(has_calls(compact(rows), i), calls[i]) << i;
    EXPECT_EQ(has_any_calls(compact(rows), i), any[i]) << i;
    EXPECT_EQ(has_outgoing(compact(rows), i), out[i]) << i;
  }
  // An index past the end and a reply that is not an array both give false, so callers need no
  // bounds check.
  EXPECT_FALSE(has_calls(compact(rows), 99));
  EXPECT_FALSE(has_calls(compact(Json()), 0));
}

TEST(BusyRows, FirstToLastPassingRowKeepsQuietRowsBetween) {
  // Hours 9 and 11 have calls, so the range runs from 9 to 11 and keeps the quiet hour 10 between
  // them, while 8 and 12 are cut off. That leaves three rows without a gap on the time axis.
  CompactJson rows = compact(parse(R"([{"hour": 8}, {"hour": 9, "n": 2}, {"hour": 10}, {"hour": 11, "n": 1}, {"hour": 12}])"));
  auto kept = busy_rows(rows, has_calls);
  ASSERT_TRUE(kept);
  ASSERT_EQ(kept->size(), 3u);
  EXPECT_EQ(int_num((*kept)[0], "hour"), 9);
  EXPECT_EQ(int_num((*kept)[2], "hour"), 11);
  // When no row passes, or the input is not an array, the result is an empty optional and not an
  // empty range.
  EXPECT_FALSE(busy_rows(rows, has_outgoing));
  EXPECT_FALSE(busy_rows(compact(parse(R"({"n": 5})")), has_calls));
  CompactJson single = compact(parse(R"([{"n": 1}])"));
  auto one = busy_rows(single, has_calls);
  ASSERT_TRUE(one);
  EXPECT_EQ(one->size(), 1u);
}

TEST(PerQueue, ChartAndTableWithTheUnansweredWaitColumn) {
  // The second queue has a number instead of a text as its id, an empty name and no "uw", to cover
  // those cases in the chart and the table together.
  Json reply = parse(R"({
    "kpis": {"n": 12, "ans": 9, "un": 3, "uw": 40.5},
    "per_queue": [
      {"queue": "601", "name": "Πωλήσεις", "n": 10, "ans": 8, "un": 2, "uw": 30},
      {"queue": 1000, "name": "", "n": 2, "ans": 1, "un": 1}
    ]})");
  EXPECT_EQ(dump_chart(per_queue_chart(compact(reply))),
            "chart pq_chart \"Ανά τμήμα\" horizontal\n"
            "  labels \"601 - Πωλήσεις\" \"1000 - \"\n"
            "  answered 8 1\n"
            "  unanswered 2 1\n");
  Table t = per_queue_table(compact(reply));
  ASSERT_EQ(t.headers.size(), 11u);
  EXPECT_EQ(t.headers[10], "Αναμ. αναπάντ.");
  ASSERT_EQ(t.rows.size(), 2u);
  EXPECT_EQ(t.rows[0][0].text, "601 - Πωλήσεις");
  // With an empty name the table shows the bare id, while the chart label above keeps the
  // separator, as "1000 - ".
  EXPECT_EQ(t.rows[1][0].text, "1000");
  EXPECT_EQ(block_dump::cell(t.rows[0][10]), "dur:\"0:30\"=30");
  EXPECT_EQ(block_dump::cell(t.rows[1][10]), "dur:\"0:00\"=0");
  // The total wait is the 40.5 of the "kpis" object, rounded to 41 seconds for the text; it is not
  // derived from the 30 and 0 of the rows.
  EXPECT_EQ(block_dump::cell((*t.totals)[10]), "dur:\"0:41\"=40.5");
  EXPECT_TRUE(t.rows[1][3].bad);
}

TEST(PerQueue, MissingRowsStillGiveChartAndTotals) {
  // Here "per_queue" is an object instead of an array, which counts as no rows. The totals come
  // from "kpis" and are not affected, so the table keeps its eleven cells in the totals row.
  Json reply = parse(R"({"per_queue": {"queue": "600"}, "kpis": {"n": 4, "uw": 3}})");
  Chart c = per_queue_chart(compact(reply));
  EXPECT_TRUE(c.labels.empty());
  EXPECT_TRUE(c.answered.empty());
  Table t = per_queue_table(compact(reply));
  EXPECT_TRUE(t.rows.empty());
  ASSERT_TRUE(t.totals);
  ASSERT_EQ(t.totals->size(), 11u);
  EXPECT_EQ((*t.totals)[0].text, "Σύνολο");
  EXPECT_EQ((*t.totals)[10].text, "0:03");
}
