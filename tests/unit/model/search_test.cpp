#include <gtest/gtest.h>

#include "model/search.h"
#include "model/table_helpers.h"

namespace {
NewRow row_of(std::initializer_list<const char*> texts) {
  NewRow r;
  for (const char* t : texts) r.push_back(text_cell(t));
  return r;
}
}  // namespace

TEST(LowerUnicode, FullMappingWithFinalSigma) {
  EXPECT_EQ(lower_unicode("ΠΩΛΗΣΕΙΣ"), "πωλησεις");
  EXPECT_EQ(lower_unicode("ΟΔΟΣ ΣΤΑΔΙΟΥ"), "οδος σταδιου");
  EXPECT_EQ(lower_unicode("Σ"), "σ");  // alone, not at the end of a word
  EXPECT_EQ(lower_unicode("ΆΛΦΑ Agents"), "άλφα agents");
}

TEST(RowMatches, CaseFoldedSubstringAccentsKept) {
  struct Case {
    std::initializer_list<const char*> cells;
    const char* search;
    bool expected;
  };
  const Case cases[] = {
      {{"201", "Πωλήσεις"}, "ΠΩΛ", true},
      {{"ΠΩΛΗΣΕΙΣ"}, "πωλ", true},
      {{"Πωλήσεις"}, "ΠΩΛΗΣΕΙΣ", false},  // the accent stays: ή is not η
      {{"ά"}, "α", false},
      {{"Κώστας"}, "ΚΏΣΤΑΣ", true},       // word-final Σ lowers to ς on both sides
      {{"Κώστας"}, "ΚΏΣΤΑ", true},
      {{"Κώστας Παπάς"}, "ΑΣ Π", true},  // ς before the blank matches ς
      {{"ΑΣΤΡΟ"}, "ΑΣ", false},          // the search's final ς is not the σ inside ΑΣΤΡΟ
      {{"Agent 201"}, "agent 2", true},
      {{"abc", "def"}, "cd", false},      // no match across cells
      {{"", ""}, "", true},
      {{}, "", true},
      {{}, "x", false},
  };
  for (const auto& c : cases) EXPECT_EQ(row_matches(TableRows{row_of(c.cells)}[0], c.search), c.expected) << c.search;
}

TEST(RowMatches, OnlyTheShownTextIsSearched) {
  NewRow built = row_of({"Δευ 05/03 14:07"});
  built[0].link = "1700000000.42";
  built[0].value = 12345;
  const TableRows rows{built};
  const Row r = rows[0];
  EXPECT_FALSE(row_matches(r, "1700"));
  EXPECT_FALSE(row_matches(r, "12345"));
  EXPECT_TRUE(row_matches(r, "05/03"));
}

TEST(FilterRows, KeepsMatchesInOrder) {
  TableRows rows{row_of({"201", "Μαρία"}), row_of({"202", "Νίκος"}), row_of({"203", "ΜΑΡΊΑ"})};
  auto kept = filter_rows(rows, "μαρ");
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0][0].text, "201");
  EXPECT_EQ(kept[1][0].text, "203");
  EXPECT_EQ(filter_rows(rows, "").size(), 3u);
  EXPECT_TRUE(filter_rows(rows, "ζ").empty());
}

// A search text with a zero byte is looked for cell by cell: the zero bytes that end the
// texts of the prepared buffer never take part in a match, within a row or across rows.
TEST(FindRows, NeedleWithZeroByteStaysInsideOneCell) {
  using namespace std::string_literals;
  auto row = [](std::initializer_list<std::string> texts) {
    NewRow r;
    for (const std::string& t : texts) r.push_back(text_cell(t));
    return r;
  };
  const TableRows rows{row({"ab", "c"}), row({"Cd"}), row({"xB\0Cy"s})};
  const RowTexts any = make_row_texts(rows, RowSearch::AnyCell);
  using Found = std::vector<std::uint32_t>;
  EXPECT_EQ(find_rows(any, rows, search_needle(RowSearch::AnyCell, "B\0C"s)), (Found{2}));
  EXPECT_EQ(find_rows(any, rows, search_needle(RowSearch::AnyCell, "b\0c"s), {0, 1}), (Found{}));
  const RowTexts first = make_row_texts(rows, RowSearch::FirstCellExact);
  EXPECT_EQ(find_rows(first, rows, "b\0C"s), (Found{}));  // "ab" and the next row's "Cd"
  EXPECT_EQ(find_rows(first, rows, "B\0C"s), (Found{2}));
  EXPECT_EQ(find_rows(first, rows, "b\0c"s), (Found{}));  // the first cell is matched exactly
}

// The prepared search finds exactly the rows whose cells, lowered one by one, hold the
// needle: texts lowered or not, repeated or not (more than a column's copies kept), a text
// with a zero byte of its own, rows without cells, the whole table and a narrowed one.
TEST(FindRows, EqualsLoweringEveryCell) {
  const std::vector<std::string> texts{"Μαρία",        "ΜΑΡΊΑ", "abc", "ABC Σ", std::string("x\0Yσ", 4), "",
                                       "ΟΔΟΣ Πάρου 5", "σας",   "12",  "Δευ 05/03 14:07"};
  TableRows rows;
  std::uint32_t seed = 5;
  auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  for (int r = 0; r < 9000; ++r) {
    NewRow row;
    const std::size_t cells = r % 97 == 0 ? 0 : 1 + next() % 4;
    for (std::size_t c = 0; c < cells; ++c) {
      // Column 3 never repeats, so its copies are no longer looked up after a while.
      std::string t = c == 3 ? "Κ" + std::to_string(r) : texts[next() % texts.size()];
      row.push_back(text_cell(std::move(t)));
    }
    rows.push_back(row);
  }
  const RowTexts index = make_row_texts(rows, RowSearch::AnyCell);
  std::vector<std::uint32_t> odd;
  for (std::uint32_t i = 1; i < rows.size(); i += 2) odd.push_back(i);
  for (const char* typed : {"μαρ", "ία", "abc", "c σ", "yσ", "σ", "ς", "οδος", "5", "κ1", "κ8999", "δευ 05", "zz"}) {
    const std::string needle = search_needle(RowSearch::AnyCell, typed);
    std::vector<std::uint32_t> want, want_odd;
    for (std::uint32_t i = 0; i < rows.size(); ++i)
      if (row_matches(rows[i], typed)) {
        want.push_back(i);
        if (i % 2) want_odd.push_back(i);
      }
    EXPECT_EQ(find_rows(index, rows, needle), want) << typed;
    EXPECT_EQ(find_rows(index, rows, needle, odd), want_odd) << typed;
  }
}
