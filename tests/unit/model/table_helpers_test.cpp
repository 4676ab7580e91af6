/*
 * Checks the helpers that turn numbers into table cells and rows. A cell carries both a shown text
 * and the number behind it, and the tests compare the two apart, because rounding, dashes and dots
 * may change the text but must leave the value as it was given. Expected texts use the Greek
 * format, with a decimal comma and a point between thousands.
 */
#include <gtest/gtest.h>

#include "model/table_helpers.h"

namespace {
// For cells that must carry neither a link nor a good or bad mark. Its checks don't stop the
// caller, so a failure still lets the remaining cases run.
void expect_plain(const Cell& c) {
  EXPECT_FALSE(c.link);
  EXPECT_FALSE(c.bad);
  EXPECT_FALSE(c.good);
}
}  // namespace

TEST(MakeDecimalCell, OneDecimalCountCell) {
  struct Case {
    double x;
    const char* text;
  };
  // The decimal form does not group thousands: 1234.56 gives "1234,6". 12.25 is an exact binary
  // tie and goes to the even digit, "12,2".
  const Case cases[] = {{1234.56, "1234,6"}, {12.25, "12,2"}, {3, "3,0"}, {-0.5, "-0,5"}, {0, "0,0"}};
  for (const auto& c : cases) {
    NewCell cell = make_decimal_cell(c.x);
    EXPECT_EQ(cell.text, c.text);
    EXPECT_EQ(cell.value, c.x);
    EXPECT_EQ(cell.kind, CellKind::Count);
    expect_plain(cell);
  }
}

TEST(PushLabelRow, AppendsBelowRowsAndKeepsTheRest) {
  Table t = new_table("det_a", "Απαντημένες", {"Μέγεθος", "Τιμή"});
  // Totals and sort are set before the rows are pushed, to show that adding a row neither clears
  // them nor sorts the table again.
  t.totals = NewRow{text_cell("Σύνολο"), text_cell("9")};
  t.sort = SortState{1, false};
  push_label_row(t, "Κλήσεις", make_decimal_cell(2.5));
  push_label_row(t, "Μέση αναμονή", text_cell("0:12"));
  ASSERT_EQ(t.rows.size(), 2u);
  ASSERT_EQ(t.rows[0].size(), 2u);
  EXPECT_EQ(t.rows[0][0].text, "Κλήσεις");
  EXPECT_EQ(t.rows[0][0].kind, CellKind::Text);
  EXPECT_EQ(t.rows[0][0].value, 0.0);
  EXPECT_EQ(t.rows[0][1].text, "2,5");
  EXPECT_EQ(t.rows[1][0].text, "Μέση αναμονή");
  EXPECT_EQ((*t.totals)[0].text, "Σύνολο");
  EXPECT_EQ(t.sort->column, 1u);
  EXPECT_FALSE(t.sort->ascending);
  EXPECT_EQ(t.headers.size(), 2u);
}

TEST(OutgoingDayRow, CellsByColumn) {
  struct Case {
    const char* label;
    double calls, answered, talk;
    const char* texts[6];
    double values[6];
  };
  // The columns are label, calls, answered, answered share, mean talk per answered call and total
  // talk. 605 seconds over 4 answered calls is 151.25, shown as 2:31. Without calls the share is a
  // dash with value -1, which sorts below a real 0%; without answered calls the mean is 0. 3599.5
  // rounds up to a full hour in the text alone, and hours run on past 24.
  const Case cases[] = {
      {"Σύνολο", 0, 0, 0, {"Σύνολο", "0", "0", "–", "0:00", "0:00"}, {0, 0, 0, -1, 0, 0}},
      {"Δευτέρα 05/01/2026", 10, 4, 605, {"Δευτέρα 05/01/2026", "10", "4", "40,0%", "2:31", "10:05"},
       {0, 10, 4, 0.4, 151.25, 605}},
      {"a", 2, 1, 3600, {"a", "2", "1", "50,0%", "1:00:00", "1:00:00"}, {0, 2, 1, 0.5, 3600, 3600}},
      {"b", 2, 1, 3599.5, {"b", "2", "1", "50,0%", "1:00:00", "1:00:00"}, {0, 2, 1, 0.5, 3599.5, 3599.5}},
      {"c", 1, 1, 90061, {"c", "1", "1", "100,0%", "25:01:01", "25:01:01"}, {0, 1, 1, 1, 90061, 90061}},
      // Server data with more answered than calls is shown as it comes.
      {"d", 2, 3, 30, {"d", "2", "3", "150,0%", "0:10", "0:30"}, {0, 2, 3, 1.5, 10, 30}},
      // A negative talk shows 0:00 but keeps its value for sorting.
      {"e", 1, 0, -20, {"e", "1", "0", "0,0%", "0:00", "0:00"}, {0, 1, 0, 0, 0, -20}},
      {"f", 1234, 1000, 0, {"f", "1.234", "1.000", "81,0%", "0:00", "0:00"}, {0, 1234, 1000, 1000.0 / 1234, 0, 0}},
  };
  const CellKind kinds[6] = {CellKind::Text,    CellKind::Count,    CellKind::Count,
                             CellKind::Percent, CellKind::Duration, CellKind::Duration};
  for (const auto& c : cases) {
    NewRow row = build_outgoing_day_row(c.label, c.calls, c.answered, c.talk);
    ASSERT_EQ(row.size(), 6u);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(row[i].text, c.texts[i]) << c.label << " cell " << i;
      EXPECT_DOUBLE_EQ(row[i].value, c.values[i]) << c.label << " cell " << i;
      EXPECT_EQ(row[i].kind, kinds[i]) << c.label << " cell " << i;
      expect_plain(row[i]);
    }
  }
}

TEST(HeatCell, DotWhenNothingElseTheGroupedCount) {
  struct Case {
    double x;
    const char* text;
  };
  // The dot depends on the value, not on the rounded text: 0.4 is above zero and so shows "0". 2.5
  // rounds up to "3", unlike the tie to even in the decimal cell.
  const Case cases[] = {{0, "·"}, {-2, "·"}, {0.4, "0"}, {2.5, "3"}, {1234, "1.234"}};
  for (const auto& c : cases) {
    NewCell cell = heat_cell(c.x);
    EXPECT_EQ(cell.text, c.text) << c.x;
    EXPECT_EQ(cell.value, c.x);
    EXPECT_EQ(cell.kind, CellKind::Heat);
    expect_plain(cell);
  }
}
