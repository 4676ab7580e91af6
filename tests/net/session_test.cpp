// A whole session of the application against the stand-in companion server, without a
// window: the certificate prompt, login, a report, an expired session, logout.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "net/api_client.h"
#include "app_session.h"
#include "companion_process.h"
#include "app/app.h"
#include "app/dispatch.h"
#include "app/session/login.h"
#include "app/shell/navigation.h"
#include "app/live/live.h"
#include "app/reports/report_run.h"

using namespace std::chrono_literals;

using nettest::Appdata;
using nettest::frames_until;

// The steps run on one server, one app and one stored configuration, so their order matters: what
// one step leaves behind (the pin, the page, the loaded report) is what the next one starts from.
TEST(Session, PinnedLoginReportExpiryAndLogout) {
  nettest::CompanionServer server(ORVANTA_SOURCE_DIR "/demo");
  ASSERT_TRUE(server.started());
  Appdata appdata;
  auto app = build_app();
  // The spaces, the missing scheme and the trailing slash are deliberate. connect must turn this
  // text into the full API address, which the comparison with server.api_url() checks.
  app->config.url = "  127.0.0.1:" + std::to_string(server.port()) + "/ ";
  app->config.username = "maria";
  app->session.password = "secret";

  // First contact: the certificate is unknown.
  connect(*app);
  // connect empties the password field before the attempt has ended, so the test sets it again
  // ahead of each later connect that must log in.
  EXPECT_TRUE(app->session.password.empty());
  EXPECT_EQ(app->config.url, server.api_url());
  ASSERT_TRUE(frames_until(*app, [&] { return !app->session.connecting; }));
  // ASSERT, not EXPECT, because the next line dereferences the optional.
  ASSERT_TRUE(app->session.pending_fingerprint);
  EXPECT_EQ(*app->session.pending_fingerprint, server.fingerprint());
  EXPECT_FALSE(app->session.logged_in);

  // The fingerprint goes to the stored configuration at once, since load_config already finds it
  // before a second connect. Without the pin that connect would end at the certificate prompt
  // again.
  accept_certificate(*app, *app->session.pending_fingerprint);
  EXPECT_EQ(load_config().extra_pins, std::vector<std::string>{server.fingerprint()});
  app->session.password = "secret";
  connect(*app);
  ASSERT_TRUE(frames_until(*app, [&] { return !app->session.connecting; }));
  ASSERT_TRUE(app->session.logged_in) << app->session.login_message;
  EXPECT_EQ(app->session.display_name, "Μαρία Π.");
  EXPECT_EQ(app->ui.window_title, app->config.company + " · Ορβάντα");
  // Reads the stored configuration afresh, so it proves that the login saved these values and did
  // not just change them in memory.
  Config saved = load_config();
  EXPECT_EQ(saved.url, server.api_url());
  EXPECT_EQ(saved.username, "maria");
  EXPECT_EQ(saved.company, app->config.company);

  // The login ran the dashboard's report.
  EXPECT_TRUE(app->reports.report_loading);
  // report_loading falls on failure as well as on success, so the wait alone proves nothing; the
  // loaded_report check after it tells the two apart and prints the error.
  ASSERT_TRUE(frames_until(*app, [&] { return !app->reports.report_loading; }));
  ASSERT_TRUE(app->reports.loaded_report) << app->reports.report_error;
  EXPECT_EQ(app->reports.loaded_report->page, Page::Dashboard);

  // The server ends the session: the next report run returns to the login screen.
  ASSERT_TRUE(post_json(*app->session.api, "/_test/expire", Json::object()).ok());
  // The page changes before the server refuses the run. That is why the later login comes back to
  // Summary and not to Dashboard.
  change_page(*app, Page::Summary);
  ASSERT_TRUE(frames_until(*app, [&] { return !app->reports.report_loading; }));
  EXPECT_FALSE(app->session.logged_in);
  EXPECT_EQ(app->session.login_message, "Η συνεδρία έληξε. Συνδεθείτε ξανά.");
  EXPECT_TRUE(app->reports.loaded_report) << "an expired session keeps the report";

  // Log in again, then out.
  app->session.password = "secret";
  connect(*app);
  ASSERT_TRUE(frames_until(*app, [&] { return !app->session.connecting; }));
  ASSERT_TRUE(app->session.logged_in) << app->session.login_message;
  EXPECT_EQ(app->page, Page::Summary) << "the same page comes back";
  ASSERT_TRUE(frames_until(*app, [&] { return !app->reports.report_loading; }));
  // Holds a share in the client, so its token can still be looked at after logout, whatever the
  // session does with its own pointer.
  auto client = app->session.api;
  logout(*app);
  EXPECT_FALSE(app->session.logged_in);
  EXPECT_FALSE(app->reports.loaded_report);
  // The token may go a little after logout returns, so this looks up to 500 times, 10 ms apart
  // (about 5 s), and stops at the first empty token.
  for (int i = 0; i < 500 && !bearer_token(*client).empty(); ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(bearer_token(*client), "");
}

TEST(Session, WrongPasswordAndUnreachableServer) {
  nettest::CompanionServer server(ORVANTA_SOURCE_DIR "/demo");
  ASSERT_TRUE(server.started());
  Appdata appdata;
  auto app = build_app();
  // log_in returns true here although the password is wrong: it reports that the attempt ran to
  // its end, and logged_in holds the outcome.
  ASSERT_TRUE(nettest::log_in(*app, server, "maria", "nope"));
  EXPECT_FALSE(app->session.logged_in);
  EXPECT_EQ(app->session.login_message, "Λάθος όνομα χρήστη ή κωδικός");

  app->config.url = "127.0.0.1:1";  // nothing listens there
  connect(*app);
  ASSERT_TRUE(frames_until(*app, [&] { return !app->session.connecting; }));
  // rfind with position 0 matches at the very start or not at all, so this is a prefix test. The
  // rest of the message is left open because it depends on the network error.
  EXPECT_EQ(app->session.login_message.rfind("Σφάλμα δικτύου: ", 0), 0u) << app->session.login_message;
}

// A live poll still out when the user logs out and in again: its reply belongs to the old
// session and is not shown, but it ends the poll, so the live view polls again.
TEST(Session, ALivePollOutAcrossLogoutAndLoginStillEnds) {
  nettest::CompanionServer server(ORVANTA_SOURCE_DIR "/demo");
  ASSERT_TRUE(server.started());
  Appdata appdata;
  auto app = build_app();
  app->config.url = server.api_url();
  app->config.username = "maria";
  // Pinning the certificate beforehand lets the first connect go straight to the login, without
  // the prompt.
  app->config.extra_pins = {server.fingerprint()};
  app->session.password = "secret";
  app->page = Page::Live;
  connect(*app);
  ASSERT_TRUE(frames_until(*app, [&] { return !app->session.connecting; }));
  ASSERT_TRUE(app->session.logged_in) << app->session.login_message;
  // A failed request gives -1, which cannot be mistaken for a real count.
  auto polls = [&] {
    auto r = get_json(*app->session.api, "/_test/live/polls");
    return r ? int_num(r.value(), "count") : std::int64_t{-1};
  };
  // A reference to the session's pointer, not a copy: after the second login it follows whichever
  // client the session holds then.
  auto& api = app->session.api;
  ASSERT_TRUE(post_json(*api, "/_test/live", Json::parse(R"({"queues":[{"queue":"600","callers":[]}]})")).ok());
  // From here the server keeps a live poll waiting until the release request below.
  ASSERT_TRUE(post_json(*api, "/_test/live/hold", Json::object()).ok());
  poll_live(app->live, job_context(*app), true);
  ASSERT_TRUE(app->live.live_in_flight);
  // The poll is waiting at the server before the user logs out.
  auto held = [&] { return int_num(get_json(*api, "/_test/live/held").value(), "count") == 1; };
  // Without this wait the logout could overtake the poll, and the test would no longer cover a
  // reply that crosses two sessions.
  ASSERT_TRUE(frames_until(*app, held));
  logout(*app);
  app->session.password = "secret";
  connect(*app);
  ASSERT_TRUE(frames_until(*app, [&] { return !app->session.connecting; }));
  ASSERT_TRUE(app->session.logged_in) << app->session.login_message;
  std::int64_t before = polls();
  EXPECT_TRUE(app->live.live_in_flight) << "the held poll is still out";
  poll_live(app->live, job_context(*app), true);  // no second poll beside it
  ASSERT_TRUE(post_json(*api, "/_test/live/release", Json::object()).ok());
  ASSERT_TRUE(frames_until(*app, [&] { return !app->live.live_in_flight; }));
  EXPECT_TRUE(app->live.live_snapshot.is_null()) << "the old session's reply is not shown";
  // The held poll is counted when it is answered, not when it arrives. Had the poll_live call
  // during the hold sent a request too, the count could reach before + 2.
  EXPECT_EQ(polls(), before + 1) << "only the slow poll was answered";

  poll_live(app->live, job_context(*app), true);
  ASSERT_TRUE(app->live.live_in_flight) << "a poll goes out again";
  ASSERT_TRUE(frames_until(*app, [&] { return !app->live.live_in_flight; }));
  EXPECT_EQ(polls(), before + 2);
  EXPECT_TRUE(list(app->live.live_snapshot, "queues").size() == 1) << app->live.live_error;
}
