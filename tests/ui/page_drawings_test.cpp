// The drawing side's page tables against the page table: every administration page has
// exactly one body to draw, and no other page has one.
#include <gtest/gtest.h>

#include "gui/admin/admin_pages_ui.h"
#include "model/pages.h"

TEST(PageDrawings, EveryAdministrationPageHasOneBody) {
  for (const auto& info : all_pages()) {
    int rows = 0;
    for (const auto& d : admin_page_drawings()) {
      if (d.page != info.page) continue;
      ++rows;
      EXPECT_NE(d.draw, nullptr) << info.name;
    }
    EXPECT_EQ(rows, is_admin_page(info.page) ? 1 : 0) << info.name;
  }
}
