// ORVANTA_FORM: the demo opens one record of a demo reply in its form, or nothing.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/shell/demo.h"
#include "test_env.h"

namespace {
// Builds an app from the demo folder in the source tree with only the page and the form set. The
// other variables are unset first because earlier tests in the same process may have left them,
// and the two set here are removed again afterwards.
App demo_with_form(const char* value) {
  for (const char* v : {"ORVANTA_PAGE", "ORVANTA_RGPAGE", "ORVANTA_LOGIN", "ORVANTA_TAB", "ORVANTA_NAVCLOSED",
                        "ORVANTA_WIZARD", "ORVANTA_DETAIL", "ORVANTA_SHOT", "ORVANTA_SCROLL"})
    test_env::unset(v);
  test_env::set("ORVANTA_PAGE", "schedules");
  test_env::set("ORVANTA_FORM", value);
  App app;
  setup_demo(app, ORVANTA_SOURCE_DIR "/demo");
  test_env::unset("ORVANTA_FORM");
  test_env::unset("ORVANTA_PAGE");
  return app;
}
}  // namespace

TEST(DemoForm, OpensTheRecordOfTheReply) {
  // The value is a resource and a zero-based index, so "schedules:1" opens the second record.
  App app = demo_with_form("schedules:1");
  EXPECT_EQ(app.admin.admin_form.kind, AdminResource::Schedules);
  EXPECT_EQ(app.admin.admin_form.record["name"], "Καθημερινά αναπάντητοι");
  EXPECT_EQ(app.admin.admin_form.recipients_text, "grammateia@aigaion-logistics.gr");
  EXPECT_EQ(demo_with_form("templates:0").admin.admin_form.record["name"], "Προεπιλογή");
  // An index without a record, a missing colon, a negative index, an unknown resource and empty
  // parts each leave the form closed, with no partly filled record.
  for (const char* bad : {"templates:2", "templates", "templates:-1", "nothing:0", ":0", ""}) {
    App none = demo_with_form(bad);
    EXPECT_FALSE(none.admin.admin_form.kind) << bad;
    EXPECT_TRUE(none.admin.admin_form.record.is_null()) << bad;
  }
}
