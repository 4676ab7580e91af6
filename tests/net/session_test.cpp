// A whole session of the application against the stand-in companion server, without a
// window: the certificate prompt, login, a report, an expired session, logout.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "api/api_client.h"
#include "companion_process.h"
#include "main/app.h"
#include "main/dispatch.h"
#include "main/login.h"
#include "main/navigation.h"
#include "reports/report_run.h"

using namespace std::chrono_literals;

namespace {
// Runs frames (result drains) until `done` holds or the time is up.
template <class Pred>
bool frames_until(App& app, Pred done) {
  auto deadline = Clock::now() + 20s;
  while (Clock::now() < deadline) {
    poll_worker_results(app);
    if (done()) return true;
    std::this_thread::sleep_for(5ms);
  }
  return false;
}

struct Appdata {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("orvanta_session_" + std::to_string(::getpid()));
  Appdata() {
    std::filesystem::create_directories(dir);
    ::setenv("APPDATA", dir.c_str(), 1);
  }
  ~Appdata() {
    ::unsetenv("APPDATA");
    std::filesystem::remove_all(dir);
  }
};
}  // namespace

TEST(Session, PinnedLoginReportExpiryAndLogout) {
  nettest::CompanionServer server(ORVANTA_SOURCE_DIR "/demo");
  ASSERT_TRUE(server.started());
  Appdata appdata;
  auto app = build_app();
  app->config.url = "  127.0.0.1:" + std::to_string(server.port()) + "/ ";
  app->config.username = "maria";
  app->password = "secret";

  // First contact: the certificate is unknown.
  connect(*app);
  EXPECT_TRUE(app->password.empty());
  EXPECT_EQ(app->config.url, server.api_url());
  ASSERT_TRUE(frames_until(*app, [&] { return !app->connecting; }));
  ASSERT_TRUE(app->pending_fingerprint);
  EXPECT_EQ(*app->pending_fingerprint, server.fingerprint());
  EXPECT_FALSE(app->logged_in);

  accept_certificate(*app, *app->pending_fingerprint);
  EXPECT_EQ(load_config().extra_pins, std::vector<std::string>{server.fingerprint()});
  app->password = "secret";
  connect(*app);
  ASSERT_TRUE(frames_until(*app, [&] { return !app->connecting; }));
  ASSERT_TRUE(app->logged_in) << app->login_message;
  EXPECT_EQ(app->display_name, "Μαρία Π.");
  EXPECT_EQ(app->ui.window_title, app->config.company + " · Ορβάντα");
  Config saved = load_config();
  EXPECT_EQ(saved.url, server.api_url());
  EXPECT_EQ(saved.username, "maria");
  EXPECT_EQ(saved.company, app->config.company);

  // The login ran the dashboard's report.
  EXPECT_TRUE(app->report_loading);
  ASSERT_TRUE(frames_until(*app, [&] { return !app->report_loading; }));
  ASSERT_TRUE(app->loaded_report) << app->report_error;
  EXPECT_EQ(app->loaded_report->page, Page::Dashboard);

  // The server ends the session: the next report run returns to the login screen.
  ASSERT_TRUE(post_json(*app->api, "/_test/expire", Json::object()).ok());
  change_page(*app, Page::Summary);
  ASSERT_TRUE(frames_until(*app, [&] { return !app->report_loading; }));
  EXPECT_FALSE(app->logged_in);
  EXPECT_EQ(app->login_message, "Η συνεδρία έληξε. Συνδεθείτε ξανά.");
  EXPECT_TRUE(app->loaded_report) << "an expired session keeps the report";

  // Log in again, then out.
  app->password = "secret";
  connect(*app);
  ASSERT_TRUE(frames_until(*app, [&] { return !app->connecting; }));
  ASSERT_TRUE(app->logged_in) << app->login_message;
  EXPECT_EQ(app->page, Page::Summary) << "the same page comes back";
  ASSERT_TRUE(frames_until(*app, [&] { return !app->report_loading; }));
  auto client = app->api;
  logout(*app);
  EXPECT_FALSE(app->logged_in);
  EXPECT_FALSE(app->loaded_report);
  for (int i = 0; i < 500 && !bearer_token(*client).empty(); ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(bearer_token(*client), "");
}

TEST(Session, WrongPasswordAndUnreachableServer) {
  nettest::CompanionServer server(ORVANTA_SOURCE_DIR "/demo");
  ASSERT_TRUE(server.started());
  Appdata appdata;
  auto app = build_app();
  app->config.url = server.api_url();
  app->config.username = "maria";
  app->config.extra_pins = {server.fingerprint()};
  app->password = "nope";
  connect(*app);
  ASSERT_TRUE(frames_until(*app, [&] { return !app->connecting; }));
  EXPECT_FALSE(app->logged_in);
  EXPECT_EQ(app->login_message, "Λάθος όνομα χρήστη ή κωδικός");

  app->config.url = "127.0.0.1:1";  // nothing listens there
  connect(*app);
  ASSERT_TRUE(frames_until(*app, [&] { return !app->connecting; }));
  EXPECT_EQ(app->login_message.rfind("Σφάλμα δικτύου: ", 0), 0u) << app->login_message;
}
