/*
 * Drives the application through user actions and checks, after each frame, which page is shown
 * and whether its scroll area must return to the top. All steps run on one App, so each step
 * starts from the page and flags left by the one before it, and their order is part of the test.
 * apply_actions changes the page and records an opening, and take_page_opening then reads that
 * record and clears it.
 */
#include <gtest/gtest.h>

#include "app/actions.h"
#include "app/reports/report_state.h"
#include "app/wizard/wizard.h"
#include "test_app.h"

// The report pages share one scroll area: what the user does, step by step, as the frames
// apply it, and whether the next drawing starts the page at its top.
TEST(PageOpening, APageOpenedAnewStartsAtItsTopAndARunAgainKeepsItsPlace) {
  // One application lives through the whole list of steps. Rebuilding it for each step would lose
  // the previous page, which decides whether a click opens anything.
  TestApp t;
  App& app = *t;
  app.page = Page::Summary;
  const Json by_queue = Json::parse(R"({"id": 4, "name": "Τμήματα", "type": "by_queue", "params": {}})");
  const Json summary = Json::parse(R"({"id": 5, "name": "Εβδομάδα", "type": "summary", "params": {}})");
  struct Step {
    const char* what;
    Actions actions;
    Page page;
    bool at_top;
  };
  // Clicking the entry of the current page is no opening, but applying a saved report on that same
  // page is one, because the definition changes. The Saved and Live pages report no opening
  // themselves, yet going from them to a report page does.
  Step steps[] = {
      {"the first page", {}, Page::Summary, false},
      {"another page from the navigation", {act::ChangePage{Page::ByQueue}}, Page::ByQueue, true},
      {"the next frame of it", {}, Page::ByQueue, false},
      {"run again", {act::RunReport{}}, Page::ByQueue, false},
      {"a search or an option", {act::RebuildView{}}, Page::ByQueue, false},
      {"a sort", {act::SortTable{0, 1}}, Page::ByQueue, false},
      {"its own entry clicked again", {act::ChangePage{Page::ByQueue}}, Page::ByQueue, false},
      {"a saved report from the toolbar on its own page", {act::ApplySavedReport{by_queue}}, Page::ByQueue, true},
      {"run again", {act::RunReport{}}, Page::ByQueue, false},
      {"a saved report of another page", {act::ApplySavedReport{summary}}, Page::Summary, true},
      {"an administration page", {act::ChangePage{Page::Saved}}, Page::Saved, false},
      {"a saved report opened from there", {act::OpenSavedReport{by_queue}}, Page::ByQueue, true},
      {"the live view", {act::ChangePage{Page::Live}}, Page::Live, false},
      {"back to a report page", {act::ChangePage{Page::ByQueue}}, Page::ByQueue, true},
      {"two pages in one frame", {act::ChangePage{Page::Summary}, act::ChangePage{Page::ByAgent}}, Page::ByAgent, true},
      {"the next frame of it", {}, Page::ByAgent, false},
  };
  for (Step& s : steps) {
    SCOPED_TRACE(s.what);
    apply_actions(app, s.actions);
    EXPECT_EQ(app.page, s.page);
    // The call must be made once in every step, also where false is expected. An opening left
    // unread would show up as true in the next step.
    EXPECT_EQ(take_page_opening(app.reports), s.at_top);
  }

  // The wizard's new definition, opened after its save.
  open_report_wizard(app.wizard, app.reports.criteria, app.session.meta);
  // Only the name is filled in, so the step also relies on the wizard's defaults: they must open
  // the new definition, and on the Summary page.
  app.wizard->name = "Νέα";
  Actions finish{act::FinishWizard{}};
  apply_actions(app, finish);
  EXPECT_EQ(app.page, Page::Summary);
  EXPECT_TRUE(take_page_opening(app.reports));
  // The second read in a row must be false, which shows that the first one used up the opening.
  EXPECT_FALSE(take_page_opening(app.reports));
}
