// Jobs that cannot run (no thread, no client) answer at once with an error instead.
#include <gtest/gtest.h>

#include "app/export/mail_worker.h"
#include "net/api_client.h"
#include "net/workers.h"

namespace {
// Scope guard for the worker thread refusal. The destructor lifts it even when a failed ASSERT
// leaves the test early, so later tests in the same process can start threads again.
struct Refused {
  Refused() { refuse_worker_threads_for_tests(true); }
  ~Refused() { refuse_worker_threads_for_tests(false); }
};
constexpr const char* kNoThread = "δεν ήταν δυνατή η εκκίνηση νήματος εργασίας";
}  // namespace

TEST(WorkerStart, NoThreadAnswersAtOnce) {
  Refused refused;
  auto api = new_api_client("https://127.0.0.1:1/orvanta-api", {});
  auto [tx, rx] = make_channel<WorkerMessage>();
  int wakes = 0;
  // A plain int is enough, as no worker thread runs. It ends at 10, one wake for each message
  // sent.
  JobContext ctx{api, tx, Waker([&] { ++wakes; }), 9};

  // The order of these calls matters: the loop below expects message i to hold alternative i of
  // the payload variant. A job added here must go in at its alternative's position, and both
  // counts of 10 change with it.
  start_login(ctx, "u", "p");
  start_report_request(ctx, Json::object(), 12);
  start_report_pdf(ctx, Json::object());
  start_call_details(ctx, "c1");
  start_recording_download(ctx, "c2");
  start_admin_get(ctx, "users");
  start_admin_post(ctx, AdminWriteKind::Users, "/users/save", Json::object(), {"users"}, 77);
  start_live_poll(ctx);
  start_live_action(ctx, Json::object());
  start_mail_report(ctx, MailRequest{});

  std::vector<WorkerMessage> msgs;
  while (auto m = rx.try_recv()) msgs.push_back(std::move(*m));
  ASSERT_EQ(msgs.size(), 10u);
  EXPECT_EQ(wakes, 10);
  for (std::size_t i = 0; i < msgs.size(); ++i) {
    EXPECT_EQ(msgs[i].session, 9u);
    EXPECT_EQ(msgs[i].payload.index(), i);  // in the order the jobs were started
  }
  auto& login = std::get<LoginDone>(msgs[0].payload);
  ASSERT_FALSE(login.result.ok());
  EXPECT_EQ(api_error_text(login.result.error()), std::string("Σφάλμα δικτύου: ") + kNoThread);
  auto& report = std::get<ReportDone>(msgs[1].payload);
  EXPECT_FALSE(report.result.ok());
  EXPECT_EQ(report.generation, 12u);
  EXPECT_EQ(std::get<CallDetailDone>(msgs[3].payload).call_id, "c1");
  EXPECT_EQ(std::get<RecordingDone>(msgs[4].payload).call_id, "c2");
  EXPECT_EQ(std::get<AdminLoaded>(msgs[5].payload).name, "users");
  auto& saved = std::get<AdminSaved>(msgs[6].payload);
  EXPECT_FALSE(saved.result.ok());
  EXPECT_EQ(saved.kind, AdminWriteKind::Users);
  EXPECT_EQ(saved.path, "/users/save");
  EXPECT_EQ(saved.reload, std::vector<std::string>{"users"});
  EXPECT_EQ(saved.seq, 77u) << "the requester's number comes back";
  auto& mail = std::get<MailDone>(msgs[9].payload);
  EXPECT_TRUE(mail.failed);
  EXPECT_EQ(mail.text, kNoThread);

  // Logout sends nothing, but the session is forgotten.
  set_bearer_token(*api, "t");
  // Takes the client alone, so it has no channel to answer on. The refusal is still in force here,
  // so forgetting the token cannot depend on a worker thread.
  start_logout(api);
  EXPECT_FALSE(rx.try_recv());
  EXPECT_EQ(bearer_token(*api), "");
}

// Threads are not refused here, yet the answer must already be in the channel when try_recv looks,
// without waiting. The null client is reported as a network error.
TEST(WorkerStart, NoClientAnswersAtOnce) {
  auto [tx, rx] = make_channel<WorkerMessage>();
  JobContext ctx{nullptr, tx, Waker(), 2};
  start_live_poll(ctx);
  auto m = rx.try_recv();
  ASSERT_TRUE(m);
  EXPECT_EQ(m->session, 2u);
  auto& live = std::get<LiveLoaded>(m->payload);
  ASSERT_FALSE(live.result.ok());
  EXPECT_EQ(live.result.error().kind, ApiErrorKind::NetworkError);
}
