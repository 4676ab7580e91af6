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
