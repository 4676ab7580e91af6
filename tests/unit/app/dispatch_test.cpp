/*
 * Puts hand-made worker results into the app's queue and checks what taking them over does to the
 * session, the reports, the mail, the open call and the saved settings. A test sets up the state a
 * request would have left, queues payloads with send and applies them with poll_worker_results, so
 * expectations on the state come after the poll. A result belongs to a session, and a report also
 * to a generation; some tests give numbers that differ from the app's own to check that late
 * answers do no harm. The last test starts a real request, against an address that refuses it.
 */
#include <gtest/gtest.h>

#include "compact_reply.h"

#include "net/api_client.h"
#include "app/dispatch.h"
#include "app/reports/report_run.h"
#include "fake_processes.h"
#include "platform/platform.h"
#include "test_app.h"

namespace {
// A null company leaves the key out of the reply altogether, which is a different case from an
// empty name.
Json meta_with(const char* company) {
  Json m = Json::parse(R"({"queues":[{"queue":"600"},{"queue":"1000"}],"agents":[{"agent":"101"},{"agent":"7"}]})");
  if (company) m["company"] = company;
  return m;
}
}  // namespace

TEST(Dispatch, LoginSuccessFillsTheSessionAndSavesSettings) {
  TestApp t;
  t->config.url = "https://pbx/orvanta-api";
  t->config.username = "maria";
  t->config.company = "Old Co";
  t->session.connecting = true;
  // The stale queue is planted to show that a login replaces the selection with the reply's lists
  // and does not add to it.
  t->reports.criteria.queues = {"stale"};
  t.send(LoginDone{LoginOk{"Μαρία", meta_with("Αιγαίον Α.Ε.")}});
  poll_worker_results(*t);
  EXPECT_FALSE(t->session.connecting);
  EXPECT_TRUE(t->session.logged_in);
  EXPECT_EQ(t->session.display_name, "Μαρία");
  EXPECT_EQ(t->config.company, "Αιγαίον Α.Ε.");
  EXPECT_EQ(t->ui.window_title, "Αιγαίον Α.Ε. · Ορβάντα");
  // The ids are strings and sort as text, so "1000" comes before "600"; in a set the order of the
  // reply does not matter.
  EXPECT_EQ(t->reports.criteria.queues, (std::set<std::string>{"1000", "600"}));
  EXPECT_EQ(t->reports.criteria.agents, (std::set<std::string>{"101", "7"}));
  EXPECT_EQ(load_config(), t->config);  // written with the company
  // The URL was set in memory only, so reading it back shows that the login saved the settings the
  // user typed along with the company.
  EXPECT_EQ(load_config().url, "https://pbx/orvanta-api");
}

TEST(Dispatch, LoginWithoutCompanyAndOddListsClearsTheTitle) {
  TestApp t;
  t->config.company = "Old Co";
  // Here queues is an object and agents a plain string. Neither is a list, so both must end as
  // empty selections instead of failing the login, and the missing company must wipe the old one
  // from the title and the settings.
  Json m = Json::parse(R"({"queues":{"600":1},"agents":"101"})");
  t.send(LoginDone{LoginOk{"u", m}});
  poll_worker_results(*t);
  EXPECT_EQ(t->ui.window_title, "Ορβάντα");
  EXPECT_EQ(t->config.company, "");
  EXPECT_TRUE(t->reports.criteria.queues.empty());
  EXPECT_TRUE(t->reports.criteria.agents.empty());
  EXPECT_EQ(load_config().company, "");
}

TEST(Dispatch, LoginFailures) {
  TestApp t;
  t->session.login_message = "earlier";
  t->session.connecting = true;
  // For an untrusted certificate the error's text is the fingerprint itself, so it goes to
  // pending_fingerprint for the prompt and not to the message line.
  t.send(LoginDone{err(ApiErrorKind::UntrustedCert, "AA:BB")});
  poll_worker_results(*t);
  EXPECT_EQ(t->session.pending_fingerprint, "AA:BB");
  EXPECT_EQ(t->session.login_message, "earlier") << "the prompt leaves the message alone";
  EXPECT_FALSE(t->session.connecting);

  t.send(LoginDone{err(ApiErrorKind::NetworkError, "Connection refused")});
  t.send(LoginDone{err(ApiErrorKind::Unauthorized, "Λάθος κωδικός")});
  poll_worker_results(*t);  // both applied in one frame, in order
  EXPECT_EQ(t->session.login_message, "Λάθος κωδικός");
  // The network error was overwritten in the frame above; sent alone it stays, and shows that this
  // kind gets a prefix while the Unauthorized text was displayed as it came.
  t.send(LoginDone{err(ApiErrorKind::NetworkError, "Connection refused")});
  poll_worker_results(*t);
  EXPECT_EQ(t->session.login_message, "Σφάλμα δικτύου: Connection refused");
  EXPECT_FALSE(t->session.logged_in);
}

TEST(Dispatch, ExpiredSessionOnlyForReportsAdminReadsAndLivePolls) {
  struct Case {
    const char* name;
    WorkerPayload msg;
    // Whether an Unauthorized error in this payload logs the user out.
    bool ends;
  };
  auto unauth = [] { return err(ApiErrorKind::Unauthorized, "Η συνεδρία έληξε"); };
  std::vector<Case> cases;
  // Generation 0 is what a fresh app has, so the report is not dropped as outdated before its
  // error is looked at.
  cases.push_back({"report", ReportDone{unauth(), 0}, true});
  cases.push_back({"admin read", AdminLoaded{"users", unauth()}, true});
  cases.push_back({"live poll", LiveLoaded{unauth()}, true});
  cases.push_back({"pdf", PdfDone{unauth()}, false});
  cases.push_back({"admin write", AdminSaved{unauth(), AdminWriteKind::Users, "/users", {}}, false});
  cases.push_back({"live action", LiveActionDone{unauth()}, false});
  // Each case gets a fresh app, since a logout or message left by one would decide the next. The
  // reference is not const because the payload is moved out.
  for (auto& c : cases) {
    TestApp t;
    t->session.logged_in = true;
    t->reports.loaded_report = LoadedReport{share_reply(compact(Json::object())), Page::Summary, "x"};
    t.send(std::move(c.msg));
    poll_worker_results(*t);
    EXPECT_EQ(!t->session.logged_in, c.ends) << c.name;
    if (c.ends) {
      EXPECT_EQ(t->session.login_message, "Η συνεδρία έληξε. Συνδεθείτε ξανά.") << c.name;
      EXPECT_TRUE(t->reports.loaded_report) << "an expired session keeps the report";
    } else {
      EXPECT_TRUE(t->session.login_message.empty()) << c.name;
    }
  }
}

TEST(Dispatch, ReportRepliesOfOlderGenerationsAreDropped) {
  TestApp t;
  // The app waits for request 6, so a reply numbered 5 answers a request already replaced. It must
  // not clear the loading flag either, because the reply to 6 is still to come.
  t->reports.generation = 6;
  t->reports.report_loading = true;
  t.send(ReportDone{compact(Json::parse(R"({"a":1})")), 5});
  poll_worker_results(*t);
  EXPECT_TRUE(t->reports.report_loading);
  EXPECT_FALSE(t->reports.loaded_report);

  // The number matches now, so even a failure ends the loading, and its text goes to the error
  // line unchanged.
  t.send(ReportDone{err(ApiErrorKind::ServerError, "HTTP 500"), 6});
  poll_worker_results(*t);
  EXPECT_FALSE(t->reports.report_loading);
  EXPECT_EQ(t->reports.report_error, "HTTP 500");

  // The user has moved to another page while the request was running, so the page on screen and
  // the page of the request differ.
  t->page = Page::Dashboard;
  t->reports.report_loading = true;
  t->reports.run.page = Page::ByQueue;  // what the request was built for
  t.send(ReportDone{compact(Json::parse(R"({"a":2})")), 6});
  poll_worker_results(*t);
  ASSERT_TRUE(t->reports.loaded_report);
  EXPECT_EQ(t->reports.loaded_report->page, Page::ByQueue) << "stored with the page it was asked for";
  EXPECT_EQ(compact_dump(t->reports.loaded_report->reply->root()), Json::parse(R"({"a":2})").dump());
  // rfind with position 0 can match only at the start, so this is a prefix test. Of what follows,
  // just the length of eight bytes is checked, not the text.
  EXPECT_EQ(t->status_line.rfind("Ενημέρωση ", 0), 0u);
  EXPECT_EQ(t->status_line.size(), std::string("Ενημέρωση ").size() + 8);
  ASSERT_TRUE(settle_view_jobs(t->reports));  // the page is built on the view worker
  EXPECT_TRUE(t->reports.view);
}

TEST(Dispatch, ResultsOfAnEarlierSessionAreDropped) {
  TestApp t;
  t->session.session = 2;
  t->session.logged_in = true;
  // Sent as session 1 while the app is in session 2. Generation 0 is current and an Unauthorized
  // report would otherwise log the user out, so the session number alone keeps the user logged in.
  t.send(ReportDone{err(ApiErrorKind::Unauthorized, "old"), 0}, 1);
  poll_worker_results(*t);
  EXPECT_TRUE(t->session.logged_in);
}

TEST(Dispatch, MailAndPdfErrors) {
  TestApp t;
  t->mail.mail_busy = true;
  // The flag in MailDone picks the line: true is a failure and goes to the error line behind
  // "Outlook: ", false puts the text on the status line.
  t.send(MailDone{true, "δεν δημιουργήθηκε συνημμένο"});
  poll_worker_results(*t);
  EXPECT_FALSE(t->mail.mail_busy);
  EXPECT_EQ(t->reports.report_error, "Outlook: δεν δημιουργήθηκε συνημμένο");
  t.send(MailDone{false, "Άνοιξε νέο μήνυμα."});
  t->reports.pdf_loading = true;
  // An Unauthorized PDF reply is an ordinary error here: it replaces the Outlook text on the error
  // line.
  t.send(PdfDone{err(ApiErrorKind::Unauthorized, "όχι")});
  poll_worker_results(*t);
  EXPECT_EQ(t->status_line, "Άνοιξε νέο μήνυμα.");
  EXPECT_FALSE(t->reports.pdf_loading);
  EXPECT_EQ(t->reports.report_error, "όχι");
}

TEST(Dispatch, ExcelSaveResults) {
  TestApp t;
  FakeProcesses processes;
  // The Greek name goes through path_from_utf8 because on Windows a path built from a narrow
  // string is read in the system's code page.
  const std::filesystem::path book = t.dir / platform::path_from_utf8("Σύνοψη.xlsx");
  t->session.session = 2;
  // An earlier session's: the save is over, nothing is said or opened.
  t->mail.excel_busy = true;
  // No error text means the save succeeded. The busy flag must fall even for an old session, or
  // the Excel button would go on ignoring clicks in the new one.
  t.send(ExcelDone{book, std::nullopt}, 1);
  poll_worker_results(*t);
  EXPECT_FALSE(t->mail.excel_busy);
  EXPECT_EQ(t->status_line, "");
  EXPECT_TRUE(processes.started().empty());

  t->mail.excel_busy = true;
  t.send(ExcelDone{book, "Permission denied"});
  poll_worker_results(*t);
  EXPECT_FALSE(t->mail.excel_busy);
  EXPECT_EQ(t->reports.report_error, "Excel: Permission denied");
  EXPECT_EQ(t->status_line, "");
  EXPECT_TRUE(processes.started().empty());

  t->mail.excel_busy = true;
  t.send(ExcelDone{book, std::nullopt});
  poll_worker_results(*t);
  EXPECT_FALSE(t->mail.excel_busy);
  EXPECT_EQ(t->status_line, "Αποθηκεύτηκε " + platform::utf8_of_path(book));
  EXPECT_EQ(t->reports.report_error, "Excel: Permission denied") << "a success leaves the error line";
  // The list covers the whole test, so one entry means that neither the old session's save nor the
  // failed one opened anything.
  ASSERT_EQ(processes.started().size(), 1u);
  EXPECT_EQ(FakeProcesses::opened_document(processes.started()[0]), book);
}

TEST(Dispatch, CallDetailForTheOpenCallOnly) {
  TestApp t;
  CallDetailState c;
  c.id = "17.2";
  c.play_after_load = true;
  t->call.open_call = c;
  // The reply is for call 17.1 while 17.2 is open, as when the user opens another call before the
  // first has loaded. It must not fill the open one.
  t.send(CallDetailDone{"17.1", Json::parse(R"({"legs":[]})")});
  poll_worker_results(*t);
  EXPECT_FALSE(t->call.open_call->reply);
  // The id matches, so the reply is stored and its tables are built in the same poll. The
  // recording is not available, so the wish to play it stays pending.
  t.send(CallDetailDone{"17.2", Json::parse(R"({"recording":{"available":false}})")});
  poll_worker_results(*t);
  ASSERT_TRUE(t->call.open_call->reply);
  EXPECT_TRUE(t->call.open_call->tables);
  EXPECT_TRUE(t->call.open_call->play_after_load) << "nothing to play yet";
  t.send(RecordingDone{"17.1", DownloadedFile{{1, 2}, "a.wav"}});
  poll_worker_results(*t);
  EXPECT_FALSE(t->call.open_call->recording);
  t->call.open_call->recording_loading = true;
  // Two bytes are no playable audio. The download still counts as finished and is kept; the
  // player's complaint goes to the error text, where just the prefix is checked.
  t.send(RecordingDone{"17.2", DownloadedFile{{1, 2}, "a.wav"}});
  poll_worker_results(*t);
  EXPECT_FALSE(t->call.open_call->recording_loading);
  ASSERT_TRUE(t->call.open_call->recording) << "kept even when it cannot be played";
  EXPECT_EQ(t->call.open_call->error.rfind("Αναπαραγωγή: ", 0), 0u);
  // A failed detail request replaces the playback error with its own text, without a prefix.
  t.send(CallDetailDone{"17.2", err(ApiErrorKind::ServerError, "HTTP 404")});
  poll_worker_results(*t);
  EXPECT_EQ(t->call.open_call->error, "HTTP 404");
}

TEST(Dispatch, LoginOnAPageWithoutAReportRunsNone) {
  TestApp t;
  // Both apps in this test have a client, so the page alone decides whether a request starts.
  // Nothing is expected to listen on port 1 of the local machine, so no server is needed.
  t->session.api = new_api_client("https://127.0.0.1:1/orvanta-api", {});
  t->page = Page::Users;
  t.send(LoginDone{LoginOk{"u", meta_with(nullptr)}});
  poll_worker_results(*t);
  EXPECT_TRUE(t->session.logged_in);
  EXPECT_FALSE(t->reports.report_loading);
  EXPECT_EQ(t->reports.generation, 0u);

  TestApp r;
  r->session.api = new_api_client("https://127.0.0.1:1/orvanta-api", {});
  r->page = Page::Summary;
  r.send(LoginDone{LoginOk{"u", meta_with(nullptr)}});
  poll_worker_results(*r);
  EXPECT_TRUE(r->reports.report_loading) << "a report page asks for its report at once";
  // The generation goes from 0 to 1 when a request starts; on the Users page above it stayed 0.
  EXPECT_EQ(r->reports.generation, 1u);
  // Let the refused request finish before the test ends.
  auto m = r->result_receiver.recv_for(std::chrono::seconds(20));
  ASSERT_TRUE(m);
  EXPECT_TRUE(std::holds_alternative<ReportDone>(m->payload));
}
