// What ends with a session and what every result settles whatever its session.
#include <gtest/gtest.h>

#include "compact_reply.h"

#include "app/admin/admin.h"
#include "app/dispatch.h"
#include "app/session/login.h"
#include "test_app.h"

TEST(SessionEnd, AReportReplyAfterLogoutChangesNothing) {
  TestApp t;
  // Every field that must be cleared gets a non-default value first; otherwise the checks after
  // logout would pass without it doing anything.
  t->session.logged_in = true;
  // The session number tells one login's results from the next one's. Logout raises it from 3 to
  // 4, so whatever was sent under 3 is recognised as belonging to the previous user when it
  // arrives.
  t->session.session = 3;
  t->reports.generation = 9;
  t->reports.report_loading = true;
  t->reports.run.page = Page::Summary;
  t->reports.loaded_report = LoadedReport{share_reply(compact(Json::parse(R"({"mine":1})"))), Page::Summary, "x", Json()};
  t->admin.admin_resources[AdminResource::Users] = Json::object();
  t->admin.admin_form.kind = AdminResource::Users;
  t->admin.admin_form.password_input = "secret";
  logout(*t);
  EXPECT_EQ(t->session.session, 4u);
  EXPECT_FALSE(t->reports.loaded_report);
  EXPECT_TRUE(t->admin.admin_resources.empty());
  EXPECT_TRUE(!t->admin.admin_form.kind && t->admin.admin_form.password_input.empty());

  // The generation, 9, matches the current run and only the session, 3 against 4, is out of date.
  // The two are judged apart: the old session keeps the reply from being stored, while the
  // matching generation still clears report_loading. Without that the spinner would wait for a
  // reply that has already come.
  t.send(ReportDone{compact(Json::parse(R"({"late":1})")), 9}, 3);
  poll_worker_results(*t);
  EXPECT_FALSE(t->reports.loaded_report) << "the previous user's reply is never shown";
  EXPECT_FALSE(t->reports.view);
  EXPECT_FALSE(t->reports.report_loading) << "but the run it answered is over";
  EXPECT_TRUE(t->status_line.empty());
}

TEST(SessionEnd, EveryResultSettlesItsFlagWhateverItsSession) {
  TestApp t;
  // The results below are sent under session 4 while 5 is current. Their content must be dropped,
  // yet each one still has to release the flag or counter its request holds, or that kind of
  // request would stay blocked in the new session.
  t->session.session = 5;
  t->live.live_in_flight = true;
  t->reports.pdf_loading = true;
  t->mail.mail_busy = true;
  // Writes are counted rather than flagged: one of two comes back, 2 - 1 = 1, and admin_busy stays
  // true until the other returns.
  t->admin.writes_in_flight = 2;
  t->live.live_snapshot = Json::parse(R"({"queues":[]})");
  t.send(LiveLoaded{Json::parse(R"({"old":1})")}, 4);
  t.send(PdfDone{err(ApiErrorKind::ServerError, "x")}, 4);
  t.send(MailDone{false, "old"}, 4);
  t.send(AdminSaved{Json::object(), AdminWriteKind::Users, "/users", {}}, 4);
  poll_worker_results(*t);
  EXPECT_FALSE(t->live.live_in_flight) << "so the next poll can go out";
  EXPECT_EQ(t->live.live_snapshot, Json::parse(R"({"queues":[]})")) << "the old snapshot is not taken";
  EXPECT_FALSE(t->reports.pdf_loading);
  EXPECT_FALSE(t->mail.mail_busy);
  EXPECT_TRUE(t->status_line.empty());
  EXPECT_EQ(t->admin.writes_in_flight, 1);
  EXPECT_TRUE(admin_busy(t->admin)) << "one write is still out";
  EXPECT_TRUE(t->admin.admin_ok.empty());
  // A stale generation never clears the loading of the newer run.
  t->reports.generation = 2;
  t->reports.report_loading = true;
  // The reply carries generation 1 while run 2 is loading, so it settles nothing. The session is
  // just as old as in the sends above, which leaves the generation as the reason.
  t.send(ReportDone{compact(Json::object()), 1}, 4);
  poll_worker_results(*t);
  EXPECT_TRUE(t->reports.report_loading);
}

TEST(SessionEnd, AnotherUserNeverSeesThePreviousUsersWork) {
  struct Case {
    const char* previous;
    const char* next;
    bool kept;
  };
  // Work is kept only when the same name logs in again, compared exactly: "Maria" is another user
  // than "maria". With no previous name there is nobody to match, so the work goes as well.
  const Case cases[] = {{"maria", "maria", true}, {"maria", "nikos", false}, {"", "maria", false},
                        {"maria", "Maria", false}};
  for (const auto& c : cases) {
    TestApp t;
    t->session.last_user = c.previous;
    t->session.login_user = c.next;
    t->page = Page::Users;  // no report run on login
    t->reports.loaded_report = LoadedReport{share_reply(compact(Json::object())), Page::Summary, "x", Json()};
    t->reports.view = std::vector<ViewBlock>{};
    t->reports.report_title = "Πωλήσεις";
    t->reports.applied_saved_id = 4;
    // The session expired with a form half filled in and a call open.
    t->admin.admin_form.kind = AdminResource::Shifts;
    t->admin.admin_form.record = Json::parse(R"({"name":"Weekend"})");
    t->admin.admin_resources[AdminResource::Users] = Json::object();
    t->call.open_call = CallDetailState{};
    t->wizard = WizardState{};
    t->reports.save_dialog_open = true;
    t->live.live_info = "✓ Κλήση σε αναμονή";
    // An expired session, unlike a logout, leaves the work in place. The choice to keep or drop it
    // falls when LoginDone is handled, because only then is the next user known.
    end_session(*t, err(ApiErrorKind::Unauthorized, "Η συνεδρία έληξε"));
    t.send(LoginDone{LoginOk{"u", Json::object()}});
    poll_worker_results(*t);
    ASSERT_TRUE(t->session.logged_in);
    // The name comes from login_user, what was typed, and not from the "u" that the reply carries.
    EXPECT_EQ(t->session.last_user, c.next);
    EXPECT_EQ(t->reports.loaded_report.has_value(), c.kept) << c.previous << " → " << c.next;
    EXPECT_EQ(t->reports.view.has_value(), c.kept);
    EXPECT_EQ(t->reports.report_title.empty(), !c.kept);
    EXPECT_EQ(t->reports.applied_saved_id.has_value(), c.kept);
    EXPECT_EQ(t->admin.admin_form.kind == AdminResource::Shifts, c.kept) << "the open form";
    EXPECT_EQ(t->admin.admin_form.record.is_null(), !c.kept);
    EXPECT_EQ(t->admin.admin_resources.empty(), !c.kept) << "the previous user's lists";
    EXPECT_EQ(t->call.open_call.has_value(), c.kept);
    EXPECT_EQ(t->wizard.has_value(), c.kept);
    EXPECT_EQ(t->reports.save_dialog_open, c.kept);
    EXPECT_EQ(t->live.live_info.empty(), !c.kept);
  }
}

TEST(AdminReads, AnOlderReplyNeverReplacesANewerOne) {
  TestApp t;
  // Reads are numbered as they are sent. Once reply 2 has been taken, both replies numbered 1 are
  // dropped, the data and the error alike, so a slow failure cannot put an error over a list that
  // loaded well.
  t->admin.read_sent[AdminResource::Shifts] = 2;
  t.send(AdminLoaded{"shifts", Json::parse(R"({"items":[2]})"), 2});
  t.send(AdminLoaded{"shifts", Json::parse(R"({"items":[1]})"), 1});
  t.send(AdminLoaded{"shifts", err(ApiErrorKind::ServerError, "late"), 1});
  poll_worker_results(*t);
  EXPECT_EQ(t->admin.admin_resources[AdminResource::Shifts], Json::parse(R"({"items":[2]})"));
  // The meta entry holds the bare items array, while admin_resources keeps the whole reply around
  // it.
  EXPECT_EQ(t->session.meta["shifts"], Json::parse("[2]"));
  EXPECT_TRUE(t->admin.admin_error.empty());
  // A number above the recorded one is accepted: the rule turns away older replies and does not
  // ask for an exact match.
  t.send(AdminLoaded{"shifts", Json::parse(R"({"items":[3]})"), 3});
  poll_worker_results(*t);
  EXPECT_EQ(t->admin.admin_resources[AdminResource::Shifts], Json::parse(R"({"items":[3]})"));
}
