/*
 * Posts the replies of background work into a test application and checks what they leave in its
 * state. A message sent with send has no effect until poll_worker_results drains it, so the
 * expectations come after that call. AdminLoaded replies fill the resource cache and, for some
 * resources, the session's meta, while AdminSaved replies set the banners and decide whether the
 * open form and its record survive. An error inside either message ends up in admin_error. Where a
 * case depends on earlier state, the test sets that state before it sends the reply.
 */
#include <gtest/gtest.h>

#include "app/dispatch.h"
#include "app/reports/saved_reports.h"
#include "test_app.h"

TEST(AdminResults, LoadedRepliesGoToTheCacheAndThreeIntoMeta) {
  TestApp t;
  t->session.meta = Json::object();
  t.send(AdminLoaded{"saved", Json::parse(R"({"items":[{"id":1}]})")});
  // A bare array has no "items" to unwrap: the cache keeps the reply as it came, while meta gets
  // null. The saved reply above does have "items", and just that inner array goes into meta.
  t.send(AdminLoaded{"shifts", Json::parse(R"([1,2])")});
  t.send(AdminLoaded{"users", Json::parse(R"({"items":[]})")});
  // A failed load adds no cache entry, which count can tell apart from an entry holding null.
  t.send(AdminLoaded{"activity", err(ApiErrorKind::ServerError, "HTTP 500")});
  poll_worker_results(*t);
  EXPECT_EQ(t->session.meta["saved_reports"], Json::parse(R"([{"id":1}])"));
  EXPECT_TRUE(t->session.meta["shifts"].is_null());
  EXPECT_FALSE(t->session.meta.contains("users"));
  EXPECT_EQ(t->admin.admin_resources[AdminResource::Shifts], Json::parse("[1,2]"));
  EXPECT_EQ(t->admin.admin_resources.count(AdminResource::Activity), 0u);
  EXPECT_EQ(t->admin.admin_error, "HTTP 500");
}

TEST(AdminResults, SaveBannersAndForms) {
  struct Case {
    const char* path;
    AdminWriteKind kind;
    const char* banner;
    bool form_kept;
    bool record_kept;
  };
  const Case cases[] = {
      {"/saved/delete", AdminWriteKind::Delete, "Διαγράφηκε.", false, false},
      {"/users", AdminWriteKind::Users, "Αποθηκεύτηκε.", false, false},
      {"/settings", AdminWriteKind::Settings, "Αποθηκεύτηκε.", true, true},
      {"/saved", AdminWriteKind::SavedReport, "Αποθηκεύτηκε.", true, true},
      {"/schedules/send", AdminWriteKind::ScheduleSend, "Στάλθηκε (2 μηνύματα)", true, true},
      {"/shifts", AdminWriteKind::Save, "Αποθηκεύτηκε.", false, false},
  };
  for (const auto& c : cases) {
    TestApp t;
    t->admin.writes_in_flight = true;
    t->admin.admin_form.kind = AdminResource::Users;
    t->admin.admin_form.record = Json::parse(R"({"name":"x"})");
    t->admin.admin_form.password_input = "secret";
    // The same detail goes out with each kind, but just ScheduleSend puts it in the banner, as "(2
    // μηνύματα)".
    t.send(AdminSaved{Json::parse(R"({"detail":"2 μηνύματα"})"), c.kind, c.path, {}});
    poll_worker_results(*t);
    EXPECT_FALSE(t->admin.writes_in_flight) << c.path;
    EXPECT_EQ(t->admin.admin_ok, c.banner) << c.path;
    EXPECT_EQ(t->admin.admin_form.kind.has_value(), c.form_kept) << c.path;
    EXPECT_EQ(!t->admin.admin_form.record.is_null(), c.record_kept) << c.path;
    // The password is wiped for the /users path alone; /shifts closes its form too and leaves the
    // input as it was.
    EXPECT_EQ(t->admin.admin_form.password_input.empty(), std::string(c.path) == "/users") << c.path;
  }
}

TEST(AdminResults, SavedReport) {
  TestApp t;
  // Each save of the report pages is answered under the number it was posted with.
  auto posted = [&](std::uint64_t seq) {
    t->reports.saved_posts[seq] = saved_post_context(t->reports, t->page, t->session.session, "Εβδομαδιαία",
                                                     SavedPostSource::SaveDialog, true);
  };
  posted(1);
  t.send(AdminSaved{Json::parse(R"({"id":42})"), AdminWriteKind::SavedReport, "/saved", {}, 1});
  poll_worker_results(*t);
  EXPECT_EQ(t->status_line, "Αποθηκεύτηκε η αναφορά «Εβδομαδιαία»");
  EXPECT_EQ(t->reports.applied_saved_id, 42);
  EXPECT_EQ(t->reports.report_title, "Εβδομαδιαία");
  posted(2);
  // The id is text here, not a number, so it is not taken, and the 42 applied by the first save is
  // cleared.
  t.send(AdminSaved{Json::parse(R"({"id":"42"})"), AdminWriteKind::SavedReport, "/saved", {}, 2});
  poll_worker_results(*t);
  EXPECT_FALSE(t->reports.applied_saved_id);
  posted(3);
  t.send(AdminSaved{err(ApiErrorKind::ServerError, "Υπάρχει ήδη"), AdminWriteKind::SavedReport, "/saved", {}, 3});
  poll_worker_results(*t);
  EXPECT_EQ(t->admin.admin_error, "Υπάρχει ήδη");
  EXPECT_EQ(t->reports.report_error, "Υπάρχει ήδη");
}

TEST(AdminResults, PhonebookTest) {
  TestApp t;
  t->admin.admin_form.kind = AdminResource::Settings;
  t->admin.admin_form.record = Json::parse(R"({"pb_type":"mysql"})");
  // The J delimiter is needed because the server text contains a bracket followed by a quote,
  // which would end a plain raw string. The banner shows that text without its doubled "MySQL" and
  // without the bracketed part.
  Json reply = Json::parse(R"J({"seconds":1.2,"server":"MySQL MySQL 8.0.36 (Ubuntu)","sql_error":null,"rows":null,
    "read":50,"sql_numbers":48,"csv_rows":120,"csv_numbers":118,"csv_new":3,"numbers":166,
    "sample":[{"number":"2101234567","name":"Αλφα"},{"number":"6944","name":"Βήτα"}]})J");
  t.send(AdminSaved{reply, AdminWriteKind::PhonebookTest, "/phonebook/test", {}});
  poll_worker_results(*t);
  EXPECT_EQ(t->admin.admin_ok,
            "✓ Έλεγχος OK σε 1.2″ · MySQL 8.0.36: view και στήλες OK, δείγμα 50 εγγραφών → 48 αριθμοί (όλες "
            "διαβάζονται στην ανανέωση) · CSV: 120 επαφές, 118 αριθμοί (3 νέοι) · αριθμοί στον έλεγχο: 166 · π.χ. "
            "2101234567 → Αλφα, 6944 → Βήτα");
  EXPECT_EQ(t->admin.admin_form.record["pb_tested_ok"], "1");
  EXPECT_EQ(t->admin.admin_form.record["pb2_tested_ok"], "1");
  EXPECT_EQ(t->admin.admin_form.kind, AdminResource::Settings) << "the test keeps the form open";

  TestApp u;
  u->admin.admin_form.record = Json::object();
  // One reply can fail and succeed at once: the SQL error goes to admin_error with its doubled
  // prefix reduced to one, while the CSV figures still make an OK banner. The two tested flags
  // follow the same split.
  u.send(AdminSaved{Json::parse(R"({"seconds":3,"server":"sql1","sql_error":"MS-SQL: MS-SQL: login failed",
    "csv_rows":10,"csv_numbers":9,"csv_new":0,"numbers":9})"), AdminWriteKind::PhonebookTest, "/phonebook/test", {}});
  poll_worker_results(*u);
  EXPECT_EQ(u->admin.admin_error, "✗ MS-SQL: login failed");
  EXPECT_EQ(u->admin.admin_ok, "✓ Έλεγχος OK σε 3″ · CSV: 10 επαφές, 9 αριθμοί (0 νέοι) · αριθμοί στον έλεγχο: 9");
  EXPECT_EQ(u->admin.admin_form.record["pb_tested_ok"], "");
  EXPECT_EQ(u->admin.admin_form.record["pb2_tested_ok"], "1");

  TestApp v;
  v.send(AdminSaved{Json::object(), AdminWriteKind::PhonebookTest, "/phonebook/test", {}});
  poll_worker_results(*v);
  EXPECT_EQ(v->admin.admin_ok, "");
}
