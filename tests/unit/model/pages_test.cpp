/*
 * Checks the page table: several pages share one report key, so the view has to tell them apart.
 */
#include <gtest/gtest.h>

#include "model/pages.h"

TEST(Pages, SharedKeysAreToldApartByTheView) {
  EXPECT_EQ(page_report_key(Page::UnansweredCallers), "unanswered");
  EXPECT_EQ(page_report_key(Page::UnansweredList), "unanswered");
  EXPECT_FALSE(page_view(Page::UnansweredCallers));
  EXPECT_EQ(page_view(Page::UnansweredList), "calls");
  for (Page p : {Page::RgSummary, Page::RgCalls, Page::RgMembers, Page::RgMissed})
    EXPECT_EQ(page_report_key(p), "ringgroups");
  EXPECT_EQ(page_view(Page::RgMembers), "members");
}

TEST(Pages, KindsByValue) {
  // The bool results are added as 0 or 1. Adding a page of either kind means changing the totals
  // below; admin and live pages must have no report key.
  int reports = 0, admin = 0;
  for (const auto& info : all_pages()) {
    reports += is_report_page(info.page);
    admin += is_admin_page(info.page);
    if (is_admin_page(info.page) || is_live_page(info.page)) {
      EXPECT_FALSE(page_report_key(info.page));
    }
  }
  EXPECT_EQ(reports, 17);
  EXPECT_EQ(admin, 6);
  auto email = page_admin_resources(Page::Email);
  ASSERT_EQ(email.size(), 4u);
  EXPECT_EQ(email[0], AdminResource::Schedules);
  EXPECT_EQ(email[3], AdminResource::Sendlog);
}
