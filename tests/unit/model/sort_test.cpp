/*
 * Checks the sorting of tables by a clicked column, the order of single cells, and the faster sort
 * by prepared keys. A click on a new column picks the direction from the kind of its first cell,
 * and a click on the same column flips it. Numbers come before texts when ascending, and NaN and
 * missing cells have fixed places. The prepared keys must give the very order that a stable sort
 * with cell_before gives, so the random tests compare the two. Random generators have fixed seeds,
 * so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <string>

#include "compact_reply.h"
#include "model/sort.h"
#include "test_literals.h"

namespace {

// The kind makes the sort go by value; the text is filled in too but plays no part in the order of
// numbers.
NewCell num_cell(double v, CellKind kind = CellKind::Count) {
  NewCell c;
  c.text = std::to_string(v);
  c.value = v;
  c.kind = kind;
  return c;
}

// Kind and value stay at their defaults, which the sort treats as text.
NewCell txt_cell(std::string t) {
  NewCell c;
  c.text = std::move(t);
  return c;
}

// Two columns: a name (text) and a number.
Table name_value_table(std::initializer_list<std::pair<const char*, double>> rows) {
  Table t = new_table("t", "", {"Όνομα", "Κλήσεις"});
  for (auto [name, v] : rows) t.rows.push_back({txt_cell(name), num_cell(v)});
  return t;
}

// Puts the first column into one string, so a whole row order is checked with a single comparison.
std::string names(const Table& t) {
  std::string out;
  for (const auto& r : t.rows) out += std::string(r[0].text) + ",";
  return out;
}
}  // namespace

TEST(SortTable, DirectionByKindThenToggle) {
  Table t = name_value_table({{"A", 5}, {"B", 5}, {"C", 7}});
  sort_table_by_column(t, 1);  // counts start descending
  ASSERT_TRUE(t.sort);
  EXPECT_EQ(t.sort->column, 1u);
  EXPECT_FALSE(t.sort->ascending);
  EXPECT_EQ(names(t), "C,A,B,");  // ties keep their order also descending
  // Turning the rows C,A,B round would give B,A,C. The expected A,B,C shows that the second click
  // sorts anew and keeps the tie of A and B in order.
  sort_table_by_column(t, 1);
  EXPECT_TRUE(t.sort->ascending);
  EXPECT_EQ(names(t), "A,B,C,");
  sort_table_by_column(t, 0);  // another, text, column starts ascending
  EXPECT_EQ(t.sort->column, 0u);
  EXPECT_TRUE(t.sort->ascending);
  sort_table_by_column(t, 0);
  EXPECT_FALSE(t.sort->ascending);
  EXPECT_EQ(names(t), "C,B,A,");
}

TEST(SortTable, EveryNonTextKindStartsDescending) {
  for (CellKind k : {CellKind::Count, CellKind::Duration, CellKind::Percent, CellKind::Heat, CellKind::Timestamp}) {
    Table t = new_table("t", "", {"x"});
    t.rows = {{num_cell(1, k)}, {num_cell(3, k)}, {num_cell(2, k)}};
    sort_table_by_column(t, 0);
    EXPECT_FALSE(t.sort->ascending) << static_cast<int>(k);
    EXPECT_EQ(t.rows[0][0].value, 3) << static_cast<int>(k);
  }
}

TEST(SortTable, EmptyAndOneRowTablesStillRecordTheState) {
  // With no rows there is no cell to tell the kind, so the first click starts ascending even under
  // a header meant for counts. The state must still flip on the next click.
  Table empty = new_table("t", "", {"Κλήσεις"});
  sort_table_by_column(empty, 0);
  ASSERT_TRUE(empty.sort);
  EXPECT_TRUE(empty.sort->ascending);
  sort_table_by_column(empty, 0);
  EXPECT_FALSE(empty.sort->ascending);

  Table one = name_value_table({{"A", 1}});
  sort_table_by_column(one, 1);
  EXPECT_FALSE(one.sort->ascending);
  EXPECT_EQ(names(one), "A,");
}

TEST(SortTable, TextsByBytes) {
  Table t = new_table("t", "", {"x"});
  // Bytes decide, not numeric value or alphabet: "10" comes before "9", capitals before small
  // letters, a prefix before the longer text, and Greek, whose UTF-8 bytes are above ASCII, last.
  for (const char* s : {"Αθήνα", "abc", "9", "ABC", "10", "ab"}) t.rows.push_back({txt_cell(s)});
  sort_table_by_column(t, 0);
  EXPECT_EQ(names(t), "10,9,ABC,ab,abc,Αθήνα,");
}

TEST(SortTable, PercentWithoutBaseSortsAsMinusOne) {
  Table t = new_table("t", "", {"%"});
  // A percentage without a base holds -1 and is sorted as that plain number, so unlike NaN it
  // changes ends with the direction.
  t.rows = {{num_cell(-1, CellKind::Percent)}, {num_cell(0.5, CellKind::Percent)}, {num_cell(0, CellKind::Percent)}};
  sort_table_by_column(t, 0);
  EXPECT_EQ(t.rows.back()[0].value, -1);
  sort_table_by_column(t, 0);
  EXPECT_EQ(t.rows.front()[0].value, -1);
}

TEST(SortTable, NaNGoesLastInBothDirections) {
  // Swapping the operands for descending order would bring NaN to the front, so it has to be
  // handled before the direction is applied.
  Table t = name_value_table({{"A", 2}, {"N", kNaN}, {"B", 9}, {"C", 2}});
  sort_table_by_column(t, 1);
  EXPECT_EQ(names(t), "B,A,C,N,");
  sort_table_by_column(t, 1);
  EXPECT_EQ(names(t), "A,C,B,N,");
}

TEST(SortTable, MixedColumnNumbersThenTexts) {
  Table t = new_table("t", "", {"x"});
  // Numbers of different kinds are compared by value alone: the duration 1 goes before the count
  // 3. NaN follows the numbers and still precedes the texts.
  t.rows = {{txt_cell("β")}, {num_cell(3)}, {num_cell(kNaN, CellKind::Duration)}, {txt_cell("α")},
            {num_cell(1, CellKind::Duration)}};
  sort_table_by_column(t, 0);  // first row is text: ascending
  ASSERT_TRUE(t.sort->ascending);
  EXPECT_EQ(t.rows[0][0].value, 1);
  EXPECT_EQ(t.rows[1][0].value, 3);
  EXPECT_TRUE(std::isnan(t.rows[2][0].value));
  EXPECT_EQ(t.rows[3][0].text, "α");
  EXPECT_EQ(t.rows[4][0].text, "β");
}

TEST(SortTable, TotalsRowNeverMoves) {
  Table t = name_value_table({{"A", 1}, {"B", 3}});
  t.totals = NewRow{txt_cell("Σύνολο"), num_cell(4)};
  sort_table_by_column(t, 1);
  sort_table_by_column(t, 0);
  ASSERT_TRUE(t.totals);
  EXPECT_EQ((*t.totals)[0].text, "Σύνολο");
  EXPECT_EQ(t.rows.size(), 2u);
}

TEST(SortTable, ColumnBeyondHeadersAndShortRowsAreSafe) {
  Table t = name_value_table({{"A", 1}, {"B", 2}});
  // The table has two headers, so column 5 must change neither the rows nor the recorded sort
  // state.
  sort_table_by_column(t, 5);
  EXPECT_FALSE(t.sort);
  EXPECT_EQ(names(t), "A,B,");

  TableRows with_short{NewRow{txt_cell("short")}};  // a row without column 1
  for (const Row& r : t.rows) with_short.push_back(r);
  t.rows = std::move(with_short);
  // The first row has no cell in this column, so the sort starts ascending as for an empty table.
  // The short row goes last in both directions.
  sort_table_by_column(t, 1);
  EXPECT_EQ(names(t), "A,B,short,");
  sort_table_by_column(t, 1);
  EXPECT_EQ(names(t), "B,A,short,");
}

// Random columns mixing every kind, NaN, equal values and texts: the order must be a
// strict weak order (checked over all triples), which a C++ sort needs to be defined.
TEST(CellBefore, StrictWeakOrderOverMixedCells) {
  std::mt19937 rng(7);
  std::vector<NewCell> cells;
  for (int i = 0; i < 40; ++i) {
    // One in five cells is a text, one in five NaN, and the rest are numbers from -1 to 2. So few
    // distinct values make equal cells frequent, which the check of equality below needs.
    int pick = static_cast<int>(rng() % 5);
    if (pick == 0) cells.push_back(txt_cell(std::string(1, static_cast<char>('a' + rng() % 3))));
    else if (pick == 1) cells.push_back(num_cell(kNaN, CellKind::Percent));
    else cells.push_back(num_cell(static_cast<double>(rng() % 4) - 1, static_cast<CellKind>(1 + rng() % 5)));
  }
  for (bool asc : {true, false}) {
    auto lt = [&](const Cell& a, const Cell& b) { return cell_before(a, b, asc); };
    // Cells are equal when neither goes before the other. That this carries over from a,b and b,c
    // to a,c is what separates a strict weak order from a mere partial one.
    auto eq = [&](const Cell& a, const Cell& b) { return !lt(a, b) && !lt(b, a); };
    for (const auto& a : cells) {
      EXPECT_FALSE(lt(a, a));
      for (const auto& b : cells) {
        if (lt(a, b)) {
          EXPECT_FALSE(lt(b, a));
        }
        for (const auto& c : cells) {
          if (lt(a, b) && lt(b, c)) {
            EXPECT_TRUE(lt(a, c));
          }
          if (eq(a, b) && eq(b, c)) {
            EXPECT_TRUE(eq(a, c));
          }
        }
      }
    }
  }
}

TEST(RowsByAnswered, MostFirstStableNonNumbersAsZero) {
  // Text "7", a missing count and an element that is not an object all count as 0, so they stand
  // between 3 and -2. The largest unsigned 64-bit number must come first, not turn negative.
  const CompactJson doc = compact(Json::parse(R"([{"id":"a","answered":3}, {"id":"b","answered":"7"}, {"id":"c"},
      {"id":"d","answered":3.5}, {"id":"e","answered":3}, [1], {"id":"f","answered":-2},
      {"id":"g","answered":18446744073709551615}])"));
  auto ids = [](const std::vector<JsonRef>& v) {
    std::string s;
    for (JsonRef r : v) s += r.is_object() ? text(r, "id") : std::string("[]");
    return s;
  };
  std::vector<JsonRef> inserted;
  // Rows are inserted one at a time, and a row goes behind those with an equal count; hence a
  // stays before e, and b before c.
  for (JsonRef r : doc.root()) insert_row_by_answered(inserted, r);
  EXPECT_EQ(ids(inserted), "gdaebc[]f");
}

TEST(RowsByAnswered, NaNCountGoesLast) {
  std::vector<double> counts{kNaN, 1, 0};
  std::stable_sort(counts.begin(), counts.end(), answered_count_before);
  EXPECT_EQ(counts[0], 1);
  EXPECT_EQ(counts[1], 0);
  EXPECT_TRUE(std::isnan(counts[2]));
}

TEST(NumericStringLess, LengthThenBytes) {
  // A shorter text goes first and bytes decide between equal lengths. This orders plain digits by
  // value without parsing them, and gives texts such as "AB" a place too, between "20" and "100".
  std::vector<std::string> v{"100", "20", "3", "201", "200", "AB", "Z"};
  std::stable_sort(v.begin(), v.end(), [](const std::string& a, const std::string& b) { return numeric_string_less(a, b); });
  const std::vector<std::string> expected{"3", "Z", "20", "AB", "100", "200", "201"};
  EXPECT_EQ(v, expected);
  EXPECT_FALSE(numeric_string_less("200", "200"));
  EXPECT_TRUE(numeric_string_less("99", "100"));
}

namespace {
// A random text from a small alphabet, with long shared prefixes, zero bytes and Greek
// letters, so that the byte order is decided early, late and past seven-byte steps.
std::string random_sort_text(std::mt19937& rng) {
  static const char* const kPrefixes[] = {"", "+3021000", "Παπαδόπουλος ", "aaaaaaaaaaaaaaaaaaaa"};
  static const char* const kPieces[] = {"a", "b", "", "Ω", "0", "9", "ab"};  // "": a zero byte
  std::string s = kPrefixes[rng() % std::size(kPrefixes)];
  const std::size_t n = rng() % 6;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t p = rng() % std::size(kPieces);
    // The zero byte is added as a char, because appending it as a C string would add nothing.
    if (p == 2) s += '\0';
    else s += kPieces[p];
  }
  return s;
}

NewCell random_sort_cell(std::mt19937& rng, bool mixed) {
  // When not mixed, the remainder is always 0 and the cell is a text. When mixed, a quarter are
  // texts, a quarter NaN and half numbers.
  const int pick = static_cast<int>(rng() % (mixed ? 4 : 1));
  if (!mixed || pick == 0) return txt_cell(random_sort_text(rng));
  if (pick == 1) return num_cell(kNaN, CellKind::Percent);
  // -0.0 and 0.0 compare equal although their bits differ, so keys made from the bits alone could
  // put them apart. The repeated 1 adds more ties.
  static const double kValues[] = {-1e300, -2.5, -0.0, 0.0, 1, 1, 3.25, 1e300, std::numeric_limits<double>::infinity()};
  return num_cell(kValues[rng() % std::size(kValues)], static_cast<CellKind>(1 + rng() % 5));
}
}  // namespace

// The order of keys (what a sort of a million rows uses) is the comparison sort's, on
// random columns of texts, numbers, NaN and missing cells, small and large enough for the
// radix passes, in both directions and from a selection in any order.
TEST(SortKeys, SameOrderAsAStableSortByCellBefore) {
  std::mt19937 rng(11);
  for (std::size_t n : {0u, 1u, 7u, 70u, 3000u, 20000u}) {
    for (bool mixed : {false, true}) {
      std::vector<NewRow> rows(n);
      for (NewRow& r : rows) {
        r.push_back(txt_cell("x"));
        if (!mixed || rng() % 20 != 0) r.push_back(random_sort_cell(rng, mixed));  // a row without the column
      }
      // The keys are made once and serve both directions.
      const ColumnSortKeys keys = column_sort_keys(TableRows(rows), 1);
      for (bool ascending : {true, false}) {
        SCOPED_TRACE(std::to_string(n) + (mixed ? " mixed" : " texts") + (ascending ? " ascending" : " descending"));
        std::vector<std::uint32_t> selection(n);
        std::iota(selection.begin(), selection.end(), 0u);
        // Ties must keep the order of the selection, not that of the row numbers; a shuffled start
        // tells the two apart.
        std::shuffle(selection.begin(), selection.end(), rng);
        if (n > 3) selection.resize(n - 3);  // a search's selection
        std::vector<std::uint32_t> want = selection;
        std::stable_sort(want.begin(), want.end(), [&](std::uint32_t a, std::uint32_t b) {
          const bool ha = rows[a].size() > 1, hb = rows[b].size() > 1;
          // A row without the column goes after one that has it, whatever the direction, and two
          // such rows tie. This check must come first, since cell_before would otherwise read a
          // cell that is not there.
          if (!ha || !hb) return ha && !hb;
          return cell_before(rows[a][1], rows[b][1], ascending);
        });
        sort_selection(selection, keys, ascending);
        EXPECT_EQ(selection, want);
      }
    }
  }
}

TEST(SortKeys, TextOrderIsByteOrder) {
  std::mt19937 rng(5);
  std::vector<std::string> texts;
  for (int i = 0; i < 5000; ++i) texts.push_back(random_sort_text(rng));
  // The views point into texts, which must not grow or change from here on.
  std::vector<std::string_view> views(texts.begin(), texts.end());
  const std::vector<std::uint32_t> order = text_order(views);
  ASSERT_EQ(order.size(), texts.size());
  for (std::size_t i = 1; i < order.size(); ++i) EXPECT_LE(views[order[i - 1]], views[order[i]]) << i;
  // Rising order alone would also hold if one index were repeated and another lost, so the indices
  // are sorted and compared with 0, 1, 2 and so on.
  std::vector<std::uint32_t> sorted = order;
  std::sort(sorted.begin(), sorted.end());
  for (std::size_t i = 0; i < sorted.size(); ++i) ASSERT_EQ(sorted[i], i);  // every text once
}
