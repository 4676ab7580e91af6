#include <gtest/gtest.h>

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
