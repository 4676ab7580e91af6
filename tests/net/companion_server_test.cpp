// A full session against the stand-in companion server: login with "/meta" and "/me", a
// report, an expired session, logout.
#include <gtest/gtest.h>

#include "base/compact_json.h"

#include "app/reports/report_run.h"
#include "app/shell/demo.h"

#include <any>
#include <stdexcept>
#include <thread>

#include "../unit/block_dump.h"
#include "model/report_builders.h"
#include "model/table_layout.h"

#include "net/auth.h"
#include "net/workers.h"
#include "companion_process.h"
#include "net_helpers.h"

using namespace std::chrono_literals;

TEST(CompanionServer, FullSession) {
  nettest::CompanionServer server(std::string(ORVANTA_SOURCE_DIR) + "/demo");
  ASSERT_TRUE(server.started());

  // The printed fingerprint is the one the client sees.
  auto stranger = nettest::client_for(server.api_url(), {});
  auto refused = get_json(*stranger, "/meta");
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().kind, ApiErrorKind::UntrustedCert);
  EXPECT_EQ(refused.error().text, server.fingerprint());

  auto api = nettest::client_for(server.api_url(), {server.fingerprint()});
  auto wrong = login(*api, "maria", "wrong");
  ASSERT_FALSE(wrong.ok());
  EXPECT_EQ(wrong.error().kind, ApiErrorKind::Unauthorized);
  EXPECT_EQ(wrong.error().text, "Λάθος όνομα χρήστη ή κωδικός");

  auto [tx, rx] = make_channel<WorkerMessage>();
  nettest::WakeCounter wakes;
  JobContext ctx{api, tx, wakes.waker(), 1};

  start_login(ctx, "maria", "secret");
  auto m = rx.recv_for(15s);
  ASSERT_TRUE(m);
  auto& done = std::get<LoginDone>(m->payload);
  ASSERT_TRUE(done.result.ok()) << api_error_text(done.result.error());
  EXPECT_EQ(done.result.value().display_name, "Μαρία Π.");
  const Json& meta = done.result.value().meta;
  const Json demo_meta = load_demo_json(ORVANTA_SOURCE_DIR "/demo", "meta");
  EXPECT_EQ(text(meta, "company"), text(demo_meta, "company"));
  EXPECT_EQ(list(meta, "queues"), list(demo_meta, "queues"));
  EXPECT_TRUE(flag(obj(meta, "me"), "can_act"));

  // The worker builds the page of the reply it received, with the options of the request.
  start_report_request(ctx, Json::parse(R"({"type":"dashboard","from":"2024-01-01"})"), 3,
                       report_preparer(ReportState{}, Page::Dashboard));
  m = rx.recv_for(15s);
  ASSERT_TRUE(m);
  auto& report = std::get<ReportDone>(m->payload);
  ASSERT_TRUE(report.result.ok()) << api_error_text(report.result.error());
  EXPECT_EQ(compact_dump(report.result.value().root()), load_demo_json(ORVANTA_SOURCE_DIR "/demo", "dashboard").dump());
  EXPECT_EQ(report.generation, 3u);
  auto* prepared = std::any_cast<PreparedView>(&report.prepared);
  ASSERT_TRUE(prepared);
  const std::vector<ViewBlock> fresh = build_report_page(Page::Dashboard, report.result.value(), ReportInputs{});
  EXPECT_EQ(dump_blocks(prepared->view), dump_blocks(fresh));
  std::size_t tables = 0;
  while (table_by_number(fresh, tables)) ++tables;
  EXPECT_EQ(prepared->index.tables.size(), tables);  // indexed

  // A report kind the demo folder has no reply for answers with an empty object. A page
  // that cannot be made on the worker (its builder throws) is left to the requester.
  start_report_request(ctx, Json::parse(R"({"type":"no_such_kind"})"), 4,
                       [](const CompactJson&) -> std::any { throw std::runtime_error("no page"); });
  m = rx.recv_for(15s);
  ASSERT_TRUE(m);
  ASSERT_TRUE(std::get<ReportDone>(m->payload).result.ok());
  EXPECT_EQ(compact_dump(std::get<ReportDone>(m->payload).result.value().root()), "{}");
  EXPECT_FALSE(std::get<ReportDone>(m->payload).prepared.has_value());

  // The session expires: the next request is refused, the one after goes through again.
  ASSERT_TRUE(post_json(*api, "/_test/expire", Json::object()).ok());
  start_live_poll(ctx);
  m = rx.recv_for(15s);
  ASSERT_TRUE(m);
  auto& live = std::get<LiveLoaded>(m->payload);
  ASSERT_FALSE(live.result.ok());
  EXPECT_EQ(live.result.error().kind, ApiErrorKind::Unauthorized);
  EXPECT_EQ(live.result.error().text, "Η συνεδρία έληξε");
  EXPECT_TRUE(get_json(*api, "/me").ok());
  EXPECT_EQ(*wakes.count, 4);

  start_logout(api);
  for (int i = 0; i < 500 && !bearer_token(*api).empty(); ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(bearer_token(*api), "");
  EXPECT_FALSE(rx.recv_for(200ms));
  auto after = get_json(*api, "/me");
  ASSERT_FALSE(after.ok());
  EXPECT_EQ(after.error().kind, ApiErrorKind::Unauthorized);
  EXPECT_EQ(after.error().text, "Απαιτείται σύνδεση");
}
