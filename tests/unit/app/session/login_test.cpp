/*
 * Checks the session's small rules: how a typed server address becomes a base URL, when the login
 * button is live, what accepting a certificate stores, and what logging out clears. The first two
 * call functions on plain values. The other two set up state on a TestApp, run the action and then
 * compare the fields, so a field added to the user's work needs a line before logout and another
 * after it.
 */
#include <gtest/gtest.h>

#include "compact_reply.h"

#include "app/session/login.h"
#include "test_app.h"

TEST(CleanServerUrl, Table) {
  struct Case {
    const char* typed;
    const char* url;
  };
  const Case cases[] = {
      {"192.168.1.10", "https://192.168.1.10/orvanta-api"},
      {"  pbx.local///  ", "https://pbx.local/orvanta-api"},
      {"http://pbx", "https://pbx/orvanta-api"},
      {"HTTP://pbx", "https://HTTP://pbx/orvanta-api"},
      {"https://pbx:8443/", "https://pbx:8443/orvanta-api"},
      {"https://pbx/orvanta-api", "https://pbx/orvanta-api"},
      {"pbx/x/orvanta-api/y/", "https://pbx/x/orvanta-api/y"},
      {"", "https:///orvanta-api"},
      {"\u00a0pbx\u2003", "https://pbx/orvanta-api"},
  };
  for (const auto& c : cases) EXPECT_EQ(clean_server_url(c.typed), c.url) << c.typed;
  // Cleaning an address that is already clean must change nothing, or a second pass would append
  // the suffix twice.
  EXPECT_EQ(clean_server_url(clean_server_url("pbx")), "https://pbx/orvanta-api");
}

TEST(LoginButton, Enabled) {
  App app;
  // The address is judged after trimming, so a single space counts as empty even with a username
  // present.
  app.config.url = " ";
  app.config.username = "u";
  EXPECT_FALSE(login_button_enabled(app.session, app.config));
  app.config.url = "pbx";
  app.config.username = "   ";  // a name of spaces counts as filled
  EXPECT_TRUE(login_button_enabled(app.session, app.config));
  app.session.connecting = true;
  EXPECT_FALSE(login_button_enabled(app.session, app.config));
}

TEST(AcceptCertificate, StoredSavedAndAskedAgain) {
  TestApp t;
  t->config.url = "https://pbx/orvanta-api";
  t->session.pending_fingerprint = "AA:BB";
  accept_certificate(*t, "AA:BB");
  // The second call runs with the pending fingerprint already cleared and still appends: the list
  // keeps duplicates.
  accept_certificate(*t, "AA:BB");
  EXPECT_EQ(t->config.extra_pins, (std::vector<std::string>{"AA:BB", "AA:BB"}));
  EXPECT_FALSE(t->session.pending_fingerprint);
  EXPECT_EQ(t->session.login_message, "Το πιστοποιητικό αποθηκεύτηκε. Πληκτρολογήστε ξανά τον κωδικό.");
  // Reading the file back shows that the pins reached the disk and not just the memory.
  EXPECT_EQ(load_config().extra_pins.size(), 2u);
}

TEST(Logout, ForgetsThePreviousUsersWork) {
  TestApp t;
  t->session.logged_in = true;
  t->reports.loaded_report = LoadedReport{share_reply(compact(Json::object())), Page::Summary, ""};
  t->reports.view = std::vector<ViewBlock>{};
  t->call.open_call = CallDetailState{};
  t->wizard = WizardState{};
  t->reports.save_dialog_open = t->reports.queue_picker_open = t->reports.agent_picker_open = true;
  t->session.password = "p";
  t->admin.admin_form.password_input = "q";
  t->reports.report_title = "Αναφορά";
  t->reports.applied_saved_id = 3;
  t->page = Page::ByAgent;
  t->live.live_info = "✓ Κλήση σε αναμονή";
  t->live.live_error = "Άγνωστο κανάλι";
  t->live.live_action_error = "Ήδη σε παύση";
  t->live.live_snapshot = Json::parse(R"({"queues":[]})");
  t->live.live_search = "201";
  logout(*t);
  EXPECT_TRUE(t->live.live_info.empty() && t->live.live_error.empty() && t->live.live_action_error.empty())
      << "a call action's answer is the user's own";
  EXPECT_EQ(t->live.live_snapshot, Json::parse(R"({"queues":[]})"));
  EXPECT_EQ(t->live.live_search, "201") << "the rest of the live page stays";
  EXPECT_FALSE(t->session.logged_in);
  EXPECT_FALSE(t->reports.loaded_report || t->reports.view || t->call.open_call || t->wizard || t->reports.applied_saved_id);
  EXPECT_FALSE(t->reports.save_dialog_open || t->reports.queue_picker_open || t->reports.agent_picker_open);
  EXPECT_TRUE(t->session.password.empty() && t->admin.admin_form.password_input.empty() && t->reports.report_title.empty());
  EXPECT_EQ(t->page, Page::ByAgent) << "the same page comes back after the next login";
}
