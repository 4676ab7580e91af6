// Saving report definitions through the real workers against a TLS server: the bytes
// posted to "/saved", and each answer applied under the context of its own request.
#include <gtest/gtest.h>

#include <thread>

#include "app/app.h"
#include "app/dispatch.h"
#include "app/reports/saved_reports.h"
#include "app/wizard/wizard.h"
#include "net_helpers.h"

using namespace std::chrono_literals;

namespace {
// "/saved" answers with the next id; reports and reloads with an empty object.
struct SavedServer {
  std::atomic<int> next_id{40};
  testsrv::Server server{[this](const testsrv::Request& req) {
    if (req.method == "POST" && req.target.ends_with("/saved")) return testsrv::json(200, R"({"id":)" + std::to_string(++next_id) + "}");
    return testsrv::json(200, "{}");
  }};
  std::vector<std::string> saved_bodies() const {
    std::vector<std::string> out;
    for (const auto& r : server.requests())
      if (r.target.ends_with("/saved") && r.method == "POST") out.push_back(r.body);
    return out;
  }
};

Json meta() {
  return Json::parse(R"({"queues":[{"queue":"600"},{"queue":"601"}],"agents":[{"agent":"101"},{"agent":"102"}],
    "settings":{"default_sl":25}})");
}

// Applies worker results until `done` holds (10 s at most).
template <class Done>
bool poll_until(App& app, Done done) {
  for (int i = 0; i < 1000; ++i) {
    poll_worker_results(app);
    if (done()) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}
}  // namespace

TEST(SavedReportsNet, PostedBytesAndTheirAnswers) {
  SavedServer s;
  App app;
  auto [tx, rx] = make_channel<WorkerMessage>();
  app.result_sender = tx;
  app.result_receiver = std::move(rx);
  app.session.api = nettest::client_for(s.server);
  app.session.meta = meta();
  app.page = Page::RgMembers;
  app.reports.criteria.period = 3;
  app.reports.criteria.queues = {"600", "601"};
  app.reports.criteria.agents = {"102"};

  // The save window: a new definition of the page on screen.
  app.reports.save_dialog_open = true;
  app.reports.save_name = " Μέλη ";
  app.reports.save_as_new = true;
  save_report_confirmed(app);
  EXPECT_FALSE(app.reports.save_dialog_open);
  ASSERT_TRUE(poll_until(app, [&] { return !app.status_line.empty(); }));
  ASSERT_EQ(s.saved_bodies().size(), 1u);
  EXPECT_EQ(s.saved_bodies()[0],
            R"({"name":"Μέλη","params":{"agents":["102"],"filter_agents":true,"initial_period":10,"interval":10,)"
            R"("max_period":60,"min_talk":0,"min_wait":0,"period":"last_week","queues":[],"rgroup":null,)"
            R"("shift_id":null,"sl":25,"view":"members"},"type":"ringgroups"})");
  EXPECT_EQ(app.status_line, "Αποθηκεύτηκε η αναφορά «Μέλη»");
  EXPECT_EQ(app.reports.applied_saved_id, 41);
  EXPECT_EQ(app.reports.report_title, "Μέλη");

  // The wizard without opening: stored as new, the page keeps definition 41.
  open_report_wizard(app.wizard, app.reports.criteria, app.session.meta);
  app.wizard->type = "by_agent";
  app.wizard->name = "Ανά agent";
  app.wizard->queues = {"601"};
  app.wizard->open_after_save = false;
  app.status_line.clear();
  wizard_finished(app);
  ASSERT_TRUE(poll_until(app, [&] { return !app.status_line.empty(); }));
  ASSERT_EQ(s.saved_bodies().size(), 2u);
  EXPECT_EQ(s.saved_bodies()[1],
            R"({"name":"Ανά agent","params":{"agents":[],"filter_agents":false,"initial_period":10,"interval":10,)"
            R"("max_period":60,"min_talk":0,"min_wait":0,"period":"last_week","queues":["601"],"shift_id":null,)"
            R"("sl":25},"type":"by_agent"})");
  EXPECT_EQ(app.status_line, "Αποθηκεύτηκε η αναφορά «Ανά agent»");
  EXPECT_EQ(app.reports.applied_saved_id, 41);
  EXPECT_EQ(app.reports.report_title, "Μέλη");
  EXPECT_EQ(app.page, Page::RgMembers);

  // The toolbar's next save updates 41.
  app.reports.save_name = app.reports.report_title;
  app.reports.save_as_new = false;
  app.status_line.clear();
  save_report_confirmed(app);
  ASSERT_TRUE(poll_until(app, [&] { return !app.status_line.empty(); }));
  ASSERT_EQ(s.saved_bodies().size(), 3u);
  EXPECT_TRUE(s.saved_bodies()[2].starts_with(R"({"id":41,"name":"Μέλη",)")) << s.saved_bodies()[2];
  EXPECT_TRUE(app.reports.saved_posts.empty());
}
