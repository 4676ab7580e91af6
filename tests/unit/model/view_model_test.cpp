/*
 * Checks the data that pages are made of: tables as they start out, the order of block and report
 * kinds, and the row store TableRows. The store takes rows as NewRow, whose cells own their texts,
 * and gives them back as Cell values that refer to texts kept in the table. The tests build plain
 * NewRow lists, put them through copying, growing and reordering, and compare each cell with the
 * list. They also check that repeated texts save memory.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "model/pages.h"
#include "model/view_model.h"

TEST(NewTable, StartsEmptyUnsortedWithDefaults) {
  Table t = new_table("dir_list", "Κλήσεις", {"Ημερομηνία", "Καλών"});
  EXPECT_EQ(t.id, "dir_list");
  EXPECT_EQ(t.title, "Κλήσεις");
  EXPECT_EQ(t.headers, (std::vector<std::string>{"Ημερομηνία", "Καλών"}));
  EXPECT_TRUE(t.rows.empty());
  EXPECT_FALSE(t.totals);
  EXPECT_FALSE(t.sort);
  EXPECT_EQ(t.first_col_width, 190.0f);
  EXPECT_FALSE(t.heat);
  EXPECT_FALSE(t.call_list);

  Table none = new_table("", "", {});
  EXPECT_TRUE(none.headers.empty());
  EXPECT_TRUE(none.rows.empty());
}

TEST(ViewBlock, VariantIndexIsTheBlockKind) {
  // Ties each block type to its place in the variant. Adding a type anywhere but at the end shifts
  // the numbers after it, and code that uses index() as the kind would pick the wrong block.
  EXPECT_EQ(ViewBlock(SectionBlock{}).index(), 0u);
  EXPECT_EQ(ViewBlock(KpisBlock{}).index(), 1u);
  EXPECT_EQ(ViewBlock(ChartBlock{}).index(), 2u);
  EXPECT_EQ(ViewBlock(TableBlock{}).index(), 3u);
  EXPECT_EQ(ViewBlock(NoteBlock{}).index(), 4u);
  EXPECT_EQ(ViewBlock(TableGroupBlock{}).index(), 5u);
  EXPECT_EQ(static_cast<int>(CellKind::Timestamp), 5);
}

TEST(ReportKinds, ThirteenDistinctKeysInOrder) {
  const auto& kinds = report_kinds();
  EXPECT_EQ(kinds.front().key, "summary");
  EXPECT_EQ(kinds[6].key, "dashboard");
  EXPECT_EQ(kinds.back().key, "agent_pauses");
  // The set drops repeats, so a key used twice would leave fewer than one entry for each kind.
  std::set<std::string_view> keys;
  for (const auto& k : kinds) {
    keys.insert(k.key);
    EXPECT_FALSE(k.title.empty());
    EXPECT_FALSE(k.description.empty());
  }
  EXPECT_EQ(keys.size(), 13u);
  EXPECT_EQ(DEFAULT_PDF_KINDS[0], "summary");
  EXPECT_EQ(DEFAULT_PDF_KINDS[3], "ringgroups");
}

namespace {
NewCell cell_of(std::string text, double value = 0.0, CellKind kind = CellKind::Text,
                std::optional<std::string> link = std::nullopt, bool bad = false, bool good = false) {
  NewCell c;
  c.text = std::move(text);
  c.value = value;
  c.kind = kind;
  c.link = std::move(link);
  c.bad = bad;
  c.good = good;
  return c;
}

// Rows with what a table must give back as it was given: texts repeated and not, empty,
// longer than those looked up, with a zero byte; links; values of every sort (-0 and NaN
// too, on text cells as well); both flags.
std::vector<NewRow> mixed_rows(std::size_t n) {
  // The remainders mix the cases: row 0 is both bad and good, every fifth row has a 200-character
  // text, and three rows in four have a recording link. Odd rows hold -0 and even ones NaN.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<NewRow> rows;
  for (std::size_t i = 0; i < n; ++i) {
    const std::string id = "17966." + std::to_string(i);
    NewRow r;
    r.push_back(cell_of("Τρι " + std::to_string(i), 1.8e9 + static_cast<double>(i), CellKind::Timestamp, id));
    r.push_back(cell_of(i % 3 ? "600 - Γραμματεία" : "1000 - Εξυπηρέτηση πελατών"));
    r.push_back(cell_of(i % 5 ? "" : std::string(200, 'x') + std::to_string(i % 2)));
    r.push_back(cell_of(std::to_string(i % 7) + ":0" + std::to_string(i % 10), static_cast<double>(i % 7),
                        CellKind::Duration, std::nullopt, i % 4 == 0, i % 6 == 0));
    // The length must be given, or the string would end at the zero byte and hold only "a".
    r.push_back(cell_of(std::string("a\0b", 3), i % 2 ? -0.0 : nan));
    r.push_back(cell_of(i % 4 ? "🔊" : "", 0.0, CellKind::Text, i % 4 ? std::optional<std::string>("rec:" + id) : std::nullopt));
    rows.push_back(std::move(r));
  }
  return rows;
}

// Returns void because the ASSERT macros need it. They leave only this function, so the calling
// test goes on.
void expect_rows(const TableRows& got, const std::vector<NewRow>& want, const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < want.size(); ++i) {
    ASSERT_EQ(got[i].size(), want[i].size()) << what << ", row " << i;
    for (std::size_t k = 0; k < want[i].size(); ++k) {
      const Cell c = got[i][k];
      const NewCell& n = want[i][k];
      SCOPED_TRACE(what + ", row " + std::to_string(i) + " cell " + std::to_string(k));
      EXPECT_EQ(c.text, n.text);
      // Reads one past the text's end, which holds only because the table keeps a zero byte after
      // each text.
      EXPECT_EQ(c.text.data()[c.text.size()], '\0');
      EXPECT_EQ(c.link, n.link ? std::optional<std::string_view>(*n.link) : std::nullopt);
      // NaN is no value equal to itself: compared by what it is.
      EXPECT_TRUE(c.value == n.value || (std::isnan(c.value) && std::isnan(n.value))) << c.value << " " << n.value;
      // -0 and 0 compare equal, so a lost sign would go unseen without this.
      EXPECT_EQ(std::signbit(c.value), std::signbit(n.value));
      EXPECT_EQ(c.kind, n.kind);
      EXPECT_EQ(c.bad, n.bad);
      EXPECT_EQ(c.good, n.good);
    }
  }
}
}  // namespace

TEST(TableRows, GiveBackEveryCellAsBuiltHoweverTheRowsAreAdded) {
  const std::vector<NewRow> want = mixed_rows(700);
  TableRows built(want);
  expect_rows(built, want, "built");

  TableRows copy = built;  // a copy goes on growing on its own
  copy.push_back(want[3]);
  built.push_back(built[5]);  // one of its own rows
  // From here on this list stands for what a grown table should hold: first the copy with want[3]
  // at its end, then, with the last row replaced, the original with want[5].
  std::vector<NewRow> grown = want;
  grown.push_back(want[3]);
  expect_rows(copy, grown, "copy grown");
  grown.back() = want[5];
  expect_rows(built, grown, "own row added");

  TableRows other;
  // The index is unsigned, so it is tested before it is lowered: the body sees 699 down to 0 and
  // the loop ends without wrapping.
  for (std::size_t i = want.size(); i-- > 0;) other.push_back(built[i]);  // another table's rows
  other.shrink_to_fit();
  std::vector<NewRow> reversed(want.rbegin(), want.rend());
  expect_rows(other, reversed, "another table's rows");

  std::vector<std::uint32_t> order;
  // There are 701 rows, a prime number, so steps of 37 reach each row exactly once. Position 19
  // takes row 703 - 701 = 2.
  for (std::uint32_t i = 0; i < built.size(); ++i) order.push_back((i * 37) % static_cast<std::uint32_t>(built.size()));
  built.reorder(order);
  built.push_back(want[1]);  // still takes rows after a reorder
  std::vector<NewRow> reordered;
  // Sets the meaning of reorder: position k receives the old row order[k], not the other way
  // round.
  for (std::uint32_t i : order) reordered.push_back(grown[i]);
  reordered.push_back(want[1]);
  expect_rows(built, reordered, "reordered");
}

TEST(TableRows, KeepARepeatedTextOnce) {
  TableRows repeated, distinct;
  for (int i = 0; i < 5000; ++i) {
    repeated.push_back(NewRow{cell_of("Μαρία Παπαδοπούλου " + std::to_string(i % 12)), cell_of("0:0" + std::to_string(i % 3))});
    distinct.push_back(NewRow{cell_of("Μαρία Παπαδοπούλου " + std::to_string(i)), cell_of("0:0" + std::to_string(i % 3))});
  }
  // Spare capacity is given back first, so that the sizes compare what is stored and not how the
  // buffers grew. The names alone differ by nearly 200,000 bytes, which leaves room above the
  // margin of 150,000.
  repeated.shrink_to_fit();
  distinct.shrink_to_fit();
  // Twelve names and three durations, against 5,000 names of about 40 bytes.
  EXPECT_LT(repeated.bytes() + 150000, distinct.bytes());
  // Rows 0 and 12 share a name in the repeated table, 11 is the last new one, and 4999 falls on
  // name 7.
  for (int i : {0, 11, 12, 4999}) {
    EXPECT_EQ(repeated[static_cast<std::size_t>(i)][0].text, "Μαρία Παπαδοπούλου " + std::to_string(i % 12));
    EXPECT_EQ(distinct[static_cast<std::size_t>(i)][0].text, "Μαρία Παπαδοπούλου " + std::to_string(i));
    EXPECT_EQ(distinct[static_cast<std::size_t>(i)][1].text, "0:0" + std::to_string(i % 3));
  }
}
