// The request workers and the administration requests against a real TLS server: one
// message per job, tagged with the job's session and inputs, and one wake-up each.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <thread>

#include "../unit/fake_processes.h"
#include "app/admin/admin.h"
#include "app/app.h"
#include "app/export/mail_worker.h"
#include "net/api_client.h"
#include "net/auth.h"
#include "net/workers.h"
#include "net_helpers.h"

using namespace std::chrono_literals;
using testsrv::Response;
using testsrv::Server;

namespace {
// Plays the companion's part by the end of the path, so the prefix does not matter. The "me"
// inside the /meta reply is deliberately wrong: a login has to replace it with the reply of /me.
Response companion_like(const testsrv::Request& req) {
  const std::string& t = req.target;
  if (t.ends_with("/login")) return testsrv::json(200, R"({"token":"tok","name":"Μαρία Π."})");
  if (t.ends_with("/meta")) return testsrv::json(200, R"({"company":"Demo","me":"stale"})");
  if (t.ends_with("/me")) return testsrv::json(200, R"({"can_act":true})");
  if (t.ends_with("/report/pdf") || t.find("/recording/") != std::string::npos)
    return Response{200, {{"Content-Disposition", "attachment; filename=\"f.bin\""}}, "BYTES"};
  if (t.ends_with("/boom")) return testsrv::json(500, R"({"error":"βλάβη"})");
  // Other paths get their own target back, so a test can read from the result which address a job
  // asked for: a GET of "saved" yields {"path":"/orvanta-api/saved"}.
  return testsrv::json(200, R"({"path":")" + t + R"("})");
}

// Members are built in the order written: the client needs the running server, so server stands
// first. Messages stay in the channel until a test takes them, as no application loop runs here.
struct Harness {
  Server server{companion_like};
  std::shared_ptr<ApiClient> api = nettest::client_for(server);
  nettest::WakeCounter wakes;
  std::pair<ResultSender, ResultReceiver> ch = make_channel<WorkerMessage>();
  JobContext ctx(std::uint64_t session = 7) { return JobContext{api, ch.first, wakes.waker(), session}; }

  // Waits up to 10 s for each message and gives up at the first silence, so the result may be
  // shorter than n and callers check its size. Jobs run side by side, so the order is not fixed.
  std::vector<WorkerMessage> collect(std::size_t n) {
    std::vector<WorkerMessage> out;
    while (out.size() < n)
      if (auto m = ch.second.recv_for(10s))
        out.push_back(std::move(*m));
      else
        break;
    return out;
  }
  // Returns true after the whole time has passed without a message. One that does arrive is taken
  // out of the channel and lost.
  bool quiet_for(std::chrono::milliseconds d) { return !ch.second.recv_for(d).has_value(); }
};

// Returns the first message of type T, or nullptr. The pointer leads into msgs, so it is valid
// only while that vector lives unchanged.
template <class T>
const T* find_payload(const std::vector<WorkerMessage>& msgs) {
  for (const auto& m : msgs)
    if (auto* p = std::get_if<T>(&m.payload)) return p;
  return nullptr;
}
}  // namespace

TEST(Workers, EveryKindSendsOneMessageAndWakes) {
  Harness h;
  FakeProcesses processes;  // no PowerShell here: the mail becomes an unsent message, opened by a fake
  // The process id in the name keeps test runs at the same time out of each other's folder.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("orvanta_workers_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // This login blocks until it is done. The start_login below runs beside the other jobs, so its
  // token could come too late for them.
  ASSERT_TRUE(login(*h.api, "maria", "secret").ok());  // the other jobs need the token
  start_login(h.ctx(), "maria", "secret");
  // 41 is a tag chosen by the caller; the job hands it back as generation in ReportDone.
  start_report_request(h.ctx(), Json::parse(R"({"type":"summary"})"), 41);
  start_report_pdf(h.ctx(), Json::parse(R"({"type":"summary"})"));
  start_call_details(h.ctx(), "1712.5");
  start_recording_download(h.ctx(), "1712.5");
  start_admin_get(h.ctx(), "saved");
  start_admin_post(h.ctx(), AdminWriteKind::Save, "/saved/save", Json::parse(R"({"name":"x"})"), {"saved", "schedules"});
  start_live_poll(h.ctx());
  start_live_action(h.ctx(), Json::parse(R"({"action":"hangup","channel":"SIP/1"})"));
  MailRequest mail_req;
  // A path without an extension; the mail job appends ".eml" to it, as the check on the started
  // program shows.
  mail_req.base = dir / "summary_2026-12-01";
  mail_req.subject = "Σύνοψη";
  mail_req.pdf_body = Json::parse(R"({"type":"summary"})");
  start_mail_report(h.ctx(), mail_req);
  start_logout(nullptr);  // nothing to log out of: nothing happens

  auto msgs = h.collect(10);
  ASSERT_EQ(msgs.size(), 10u);
  // collect stops at ten, so it would not notice an eleventh message; this silence shows there is
  // none, not even from start_logout(nullptr).
  EXPECT_TRUE(h.quiet_for(300ms));
  EXPECT_EQ(*h.wakes.count, 10);
  std::set<std::size_t> kinds;
  for (const auto& m : msgs) {
    EXPECT_EQ(m.session, 7u);
    kinds.insert(m.payload.index());
  }
  // The payload index names the kind of message. Ten different values among ten messages mean that
  // no kind came twice and none is missing.
  EXPECT_EQ(kinds.size(), 10u);

  auto* login_done = find_payload<LoginDone>(msgs);
  ASSERT_TRUE(login_done && login_done->result.ok());
  EXPECT_EQ(login_done->result.value().display_name, "Μαρία Π.");
  // The company comes from /meta, while "stale" has given way to the object that /me returned.
  EXPECT_EQ(login_done->result.value().meta, Json::parse(R"({"company":"Demo","me":{"can_act":true}})"));

  auto* report = find_payload<ReportDone>(msgs);
  ASSERT_TRUE(report && report->result.ok());
  EXPECT_EQ(report->generation, 41u);
  EXPECT_EQ(text(report->result.value(), "path"), "/orvanta-api/report");

  auto* pdf = find_payload<PdfDone>(msgs);
  ASSERT_TRUE(pdf && pdf->result.ok());
  // The name is taken from the Content-Disposition header of the reply, not from the request.
  EXPECT_EQ(pdf->result.value().name, "f.bin");

  auto* call = find_payload<CallDetailDone>(msgs);
  ASSERT_TRUE(call && call->result.ok());
  EXPECT_EQ(call->call_id, "1712.5");
  EXPECT_EQ(text(call->result.value(), "path"), "/orvanta-api/call/1712.5");

  auto* rec = find_payload<RecordingDone>(msgs);
  ASSERT_TRUE(rec && rec->result.ok());
  EXPECT_EQ(rec->call_id, "1712.5");
  EXPECT_EQ(rec->result.value().bytes.size(), 5u);

  auto* loaded = find_payload<AdminLoaded>(msgs);
  ASSERT_TRUE(loaded && loaded->result.ok());
  EXPECT_EQ(loaded->name, "saved");
  EXPECT_EQ(text(loaded->result.value(), "path"), "/orvanta-api/saved");

  auto* saved = find_payload<AdminSaved>(msgs);
  ASSERT_TRUE(saved && saved->result.ok());
  EXPECT_EQ(saved->path, "/saved/save");
  EXPECT_EQ(saved->reload, (std::vector<std::string>{"saved", "schedules"}));

  auto* live = find_payload<LiveLoaded>(msgs);
  ASSERT_TRUE(live && live->result.ok());
  EXPECT_EQ(text(live->result.value(), "path"), "/orvanta-api/live");

  auto* action = find_payload<LiveActionDone>(msgs);
  ASSERT_TRUE(action && action->result.ok());
  EXPECT_EQ(text(action->result.value(), "path"), "/orvanta-api/live/action");

  auto* mail = find_payload<MailDone>(msgs);
  ASSERT_TRUE(mail);
  EXPECT_FALSE(mail->failed) << mail->text;
  EXPECT_EQ(mail->text, "Το Outlook (κλασικό) δεν βρέθηκε· άνοιξε πρόχειρο μήνυμα (.eml) με το προεπιλεγμένο πρόγραμμα email.");
  ASSERT_EQ(processes.started().size(), 1u);
  EXPECT_EQ(processes.started()[0].args, std::vector<std::string>{(dir / "summary_2026-12-01.eml").string()});
  std::filesystem::remove_all(dir);

  // Every request but the two logins carried the bearer header; the bodies went unchanged.
  for (const auto& req : h.server.requests()) {
    // Logins are left out because they are what obtains the token.
    if (req.target.ends_with("/login")) continue;
    EXPECT_EQ(req.header("Authorization").value_or(""), "Bearer tok") << req.target;
    if (req.target.ends_with("/live/action")) {
      // Compared as text, so a change in key order or spacing would show as well.
      EXPECT_EQ(req.body, R"({"action":"hangup","channel":"SIP/1"})");
    }
  }
}

TEST(Workers, LogoutSendsNothingAndForgetsTheToken) {
  Harness h;
  ASSERT_TRUE(login(*h.api, "maria", "secret").ok());
  // Stopped before the logout, so its request cannot succeed: the token has to go even when the
  // server is out of reach.
  h.server.stop();
  start_logout(h.api);
  // The wait does two jobs: it shows that no message comes, and it gives the background logout
  // time to drop the token before the last check.
  EXPECT_TRUE(h.quiet_for(1500ms));
  EXPECT_EQ(*h.wakes.count, 0);
  EXPECT_EQ(bearer_token(*h.api), "");
}

// An id or name from outside must fill exactly one path segment, so that it cannot climb to
// another address or add a query.
TEST(Workers, InsertedValuesStayOneSegment) {
  Harness h;
  start_call_details(h.ctx(), "../../admin?x=1#y");
  start_recording_download(h.ctx(), "..");
  start_admin_get(h.ctx(), "users/1");
  auto msgs = h.collect(3);
  ASSERT_EQ(msgs.size(), 3u);
  std::set<std::string> targets;
  for (const auto& r : h.server.requests()) targets.insert(r.target);
  // In the first id the slashes become %2F, so its dots no longer form a ".." segment and may
  // stay. The bare ".." would be one, and URL handling would remove it together with the segment
  // before it, hence %2E%2E. A set is compared because the three requests arrive in any order.
  EXPECT_EQ(targets, (std::set<std::string>{"/orvanta-api/call/..%2F..%2Fadmin%3Fx%3D1%23y", "/orvanta-api/recording/%2E%2E",
                                            "/orvanta-api/users%2F1"}));
  // The reply still names the id as it was given.
  auto* call = find_payload<CallDetailDone>(msgs);
  ASSERT_TRUE(call);
  EXPECT_EQ(call->call_id, "../../admin?x=1#y");
}

TEST(Workers, LoginSequenceOutcomes) {
  // The handler reads both strings by reference on the server's threads, so one server can serve
  // all the cases below.
  std::string meta_reply, me_status;
  Server server([&](const testsrv::Request& req) {
    const std::string& t = req.target;
    if (t.ends_with("/login")) return testsrv::json(200, R"({"token":"tok","name":"Ν"})");
    if (t.ends_with("/meta")) return meta_reply == "500" ? testsrv::json(500, R"({"error":"meta"})") : testsrv::json(200, meta_reply);
    if (me_status == "401") return testsrv::json(401, R"({"error":"όχι"})");
    return testsrv::json(200, R"({"can_act":false})");
  });
  // meta is the body that /meta returns, except that "500" makes it fail; me is the status of /me,
  // where "401" makes that one fail.
  struct Case {
    const char* meta;
    const char* me;
    const char* expected;  // the description, or the error text
  };
  // The meta reply counts only if it is an object: null and [1,2] both end up as an object holding
  // just "me". If /meta or /me fails, the whole login fails with that reply's error text.
  const Case cases[] = {
      {R"({"company":"Α","me":1})", "200", R"({"company":"Α","me":{"can_act":false}})"},
      {"null", "200", R"({"me":{"can_act":false}})"},
      {"[1,2]", "200", R"({"me":{"can_act":false}})"},
      {"500", "200", "meta"},
      {"{}", "401", "όχι"},
  };
  for (const auto& c : cases) {
    // Changed between cases only, after the previous login has delivered its message and made its
    // last request.
    meta_reply = c.meta;
    me_status = c.me;
    // A client and a channel for each case, so neither a token nor a late message carries over to
    // the next.
    auto api = nettest::client_for(server);
    auto [tx, rx] = make_channel<WorkerMessage>();
    // The Waker is empty here; the job still has to deliver its message without one.
    start_login(JobContext{api, tx, Waker(), 3}, "u", "p");
    auto m = rx.recv_for(10s);
    ASSERT_TRUE(m) << c.meta;
    auto& done = std::get<LoginDone>(m->payload);
    if (done.result.ok())
      EXPECT_EQ(done.result.value().meta, Json::parse(c.expected)) << c.meta;
    else
      EXPECT_EQ(done.result.error().text, c.expected) << c.meta;
    // The login makes several requests but must report once, on the failing paths too.
    EXPECT_FALSE(rx.recv_for(100ms)) << c.meta;
  }
}

TEST(Workers, MailWithAFailedPdf) {
  Harness h;
  auto ctx = h.ctx();
  // With no pinned certificate the TLS check refuses the server, so the job fails while fetching
  // the PDF.
  ctx.api = nettest::client_for(h.server.api_url(), {});  // an untrusted server
  // Fields other than the body keep their defaults, as the job ends before it has a report to
  // attach.
  start_mail_report(ctx, MailRequest{.pdf_body = Json::object()});
  auto msgs = h.collect(1);
  ASSERT_EQ(msgs.size(), 1u);
  auto& mail = std::get<MailDone>(msgs[0].payload);
  EXPECT_TRUE(mail.failed);
  // The cause of the failed download becomes the text of the mail result, fingerprint included, so
  // the user learns why no mail was made.
  EXPECT_EQ(mail.text, "Άγνωστο πιστοποιητικό διακομιστή (" + h.server.fingerprint() + ")");
}

// Moving the receiver into a local of an inner block destroys it at the closing brace, so the job
// starts with nobody left to receive its result.
TEST(Workers, ClosedChannelDropsTheMessage) {
  Harness h;
  { ResultReceiver gone = std::move(h.ch.second); }
  start_live_poll(h.ctx());
  // No message can arrive, so the wake-up is the one sign that the job has ended. The loop allows
  // 200 steps of 10 ms, about 2 s.
  for (int i = 0; i < 200 && *h.wakes.count == 0; ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(*h.wakes.count, 1);  // the worker finished normally
}

TEST(AdminRequests, LoadAndSave) {
  Harness h;
  App app;
  // The app gets the harness's sender and waker, so replies can be collected and examined here
  // instead of being applied to the app.
  app.result_sender = h.ch.first;
  app.waker = h.wakes.waker();
  app.session.session = 5;

  // Without a client nothing happens at all.
  app.admin.admin_ok = "ok";
  // Marker texts: a write that really starts clears both, as the last part of this test shows.
  // Finding them unchanged proves that the calls returned before touching anything.
  app.admin.admin_error = "err";
  post_and_reload(app.admin, job_context(app), {AdminWriteKind::SavedReport, "/saved", Json::object(), {AdminResource::Saved}});
  load_resources(app.admin, job_context(app), {AdminResource::Saved});
  EXPECT_FALSE(app.admin.writes_in_flight);
  EXPECT_EQ(app.admin.admin_ok, "ok");
  EXPECT_EQ(app.admin.admin_error, "err");
  EXPECT_TRUE(h.quiet_for(200ms));

  app.session.api = h.api;
  // With a client present but an empty list, no request may go out.
  load_resources(app.admin, job_context(app), {});
  EXPECT_TRUE(h.quiet_for(200ms));
  // Each resource makes its own request, and the replies come in any order, so they are gathered
  // in a map under their names before comparing.
  load_resources(app.admin, job_context(app), {AdminResource::Shifts, AdminResource::Users, AdminResource::Settings});
  auto loaded = h.collect(3);
  ASSERT_EQ(loaded.size(), 3u);
  std::map<std::string, std::string> paths;
  for (const auto& m : loaded) {
    EXPECT_EQ(m.session, 5u);
    auto& a = std::get<AdminLoaded>(m.payload);
    ASSERT_TRUE(a.result.ok());
    paths[a.name] = text(a.result.value(), "path");
  }
  EXPECT_EQ(paths, (std::map<std::string, std::string>{{"settings", "/orvanta-api/settings"},
                                                       {"shifts", "/orvanta-api/shifts"},
                                                       {"users", "/orvanta-api/users"}}));

  // The server answers /boom with status 500, so this follows a failed write. The last argument,
  // 12, is the requester's number.
  post_and_reload(app.admin, job_context(app), {AdminWriteKind::Save, "/boom", Json::parse(R"({"id":3})"), {AdminResource::Shifts}}, 12);
  // Set as soon as the call returns, before any reply. The old texts are cleared at the same
  // moment, so an earlier result does not stand beside the running write.
  EXPECT_TRUE(app.admin.writes_in_flight);
  EXPECT_EQ(app.admin.admin_ok, "");
  EXPECT_EQ(app.admin.admin_error, "");
  auto saved = h.collect(1);
  ASSERT_EQ(saved.size(), 1u);
  auto& s = std::get<AdminSaved>(saved[0].payload);
  ASSERT_FALSE(s.result.ok());
  EXPECT_EQ(s.result.error().text, "βλάβη");
  EXPECT_EQ(s.path, "/boom");
  // The reload list comes back after a failure too, with AdminResource::Shifts turned into its
  // name "shifts".
  EXPECT_EQ(s.reload, std::vector<std::string>{"shifts"});
  EXPECT_EQ(s.seq, 12u) << "the requester's number comes back";
  // The three loads were answered earlier, so the last recorded request is this write.
  EXPECT_EQ(h.server.requests().back().body, R"({"id":3})");
}
