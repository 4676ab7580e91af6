// The settings and e-mail pages against the stand-in companion server, without a window:
// a settings save that renames the company, a caller-name source test, and a schedule
// created and sent at once.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/actions.h"
#include "app/admin/admin.h"
#include "app/admin/phonebook.h"
#include "app/admin/schedules.h"
#include "app/admin/settings_page.h"
#include "app/app.h"
#include "app/dispatch.h"
#include "app/session/login.h"
#include "app/shell/navigation.h"
#include "app_session.h"
#include "companion_process.h"
#include "net/api_client.h"

using namespace std::chrono_literals;

using nettest::Appdata;
using nettest::frames_until;

namespace {
// Every read asked for so far has been answered.
bool reads_settled(const AdminState& a) {
  // A resource with no applied entry yet counts as unanswered. With nothing sent at all the result
  // is true, which is why the waits for a first reply also test that the resource is there.
  for (const auto& [name, seq] : a.read_sent) {
    auto it = a.read_applied.find(name);
    if (it == a.read_applied.end() || it->second < seq) return false;
  }
  return true;
}

// Wraps one action in the list apply_actions takes. Nothing waits here, so callers run
// frames_until themselves.
void apply(App& app, Action a) {
  Actions list;
  list.push_back(std::move(a));
  apply_actions(app, list);
}
}  // namespace

// Guards against the second save sending back stale values: the form reopened between the saves
// must already hold the first change, although its reload may not have arrived.
TEST(AdminSettingsSession, TwoSavesInARowKeepBothChanges) {
  // Declared before the app so that it is destroyed after it.
  nettest::CompanionServer server(ORVANTA_SOURCE_DIR "/demo");
  ASSERT_TRUE(server.started());
  Appdata appdata;
  auto app = build_app();
  ASSERT_TRUE(nettest::log_in(*app, server, "maria", "secret"));
  AdminState& a = app->admin;
  change_page(*app, Page::Settings);
  ASSERT_TRUE(frames_until(*app, [&] { return reads_settled(a) && admin_resource(a, AdminResource::Settings); })) << a.admin_error;
  open_settings_form(a);
  ASSERT_EQ(a.admin_form.kind, AdminResource::Settings);
  a.admin_form.record["company"] = "Πρώτη Αλλαγή";
  apply(*app, act::SaveSettings{});
  // The next change is made as soon as the first save is confirmed, its reload still out.
  ASSERT_TRUE(frames_until(*app, [&] { return !admin_busy(a); })) << a.admin_error;
  EXPECT_EQ(a.admin_ok, "Αποθηκεύτηκε.");
  // If this form opened with the old company name, the next save would write that name back.
  open_settings_form(a);
  ASSERT_EQ(a.admin_form.kind, AdminResource::Settings);
  // Typed as text; the server ends up with the number 9.
  a.admin_form.record["callback_days"] = "9";
  apply(*app, act::SaveSettings{});
  // Here the reload is awaited too, because the title and the reopened form are checked after it.
  ASSERT_TRUE(frames_until(*app, [&] { return !admin_busy(a) && reads_settled(a); })) << a.admin_error;
  auto stored = get_json(*app->session.api, "/_test/admin/settings");
  ASSERT_TRUE(stored.ok());
  EXPECT_EQ(stored.value()["items"]["company"], "Πρώτη Αλλαγή");
  EXPECT_EQ(stored.value()["items"]["callback_days"], 9);
  EXPECT_EQ(app->ui.window_title, std::optional<std::string>("Πρώτη Αλλαγή · Ορβάντα"));
  open_settings_form(a);
  EXPECT_EQ(a.admin_form.record["callback_days"], 9) << "the form shows what the server now holds";
}

// One session runs the settings, the caller-name test and the schedule in turn, and later steps
// build on earlier ones: the password saved first is the one the test must not echo.
TEST(AdminSettingsSession, SaveTestScheduleAndSendNow) {
  nettest::CompanionServer server(ORVANTA_SOURCE_DIR "/demo");
  ASSERT_TRUE(server.started());
  Appdata appdata;
  auto app = build_app();
  ASSERT_TRUE(nettest::log_in(*app, server, "maria", "secret"));
  ASSERT_TRUE(app->session.logged_in) << app->session.login_message;
  AdminState& a = app->admin;

  // The settings page: its form opens from the first reply.
  change_page(*app, Page::Settings);
  ASSERT_TRUE(frames_until(*app, [&] { return reads_settled(a) && admin_resource(a, AdminResource::Settings); })) << a.admin_error;
  open_settings_form(a);
  ASSERT_EQ(a.admin_form.kind, AdminResource::Settings);
  Json& record = a.admin_form.record;
  ASSERT_TRUE(record.is_object());
  EXPECT_FALSE(record.contains("pb_password")) << "the demo server stores no password";
  // The server stores the extra spaces as typed, while the app's own config and title use the name
  // with its spaces trimmed and collapsed.
  record["company"] = "  Νέα   Εταιρεία ";
  record["default_sl"] = "45";
  record["pb_password"] = "typed-secret";
  // A key made up for this test must come through the save untouched.
  record["future_option"] = "kept";
  apply(*app, act::SaveSettings{});
  EXPECT_TRUE(admin_busy(a));
  EXPECT_NE(app->config.company, "Νέα Εταιρεία") << "nothing changes before the server answers";
  ASSERT_TRUE(frames_until(*app, [&] { return !admin_busy(a) && reads_settled(a); })) << a.admin_error;
  EXPECT_EQ(a.admin_ok, "Αποθηκεύτηκε.");
  EXPECT_EQ(app->config.company, "Νέα Εταιρεία");
  EXPECT_EQ(app->ui.window_title, std::optional<std::string>("Νέα Εταιρεία · Ορβάντα"));
  auto stored = get_json(*app->session.api, "/_test/admin/settings");
  ASSERT_TRUE(stored.ok());
  const Json& s = stored.value()["items"];
  EXPECT_EQ(s["default_sl"], 45);
  EXPECT_EQ(s["callback_days"], 3);
  EXPECT_EQ(s["company"], "  Νέα   Εταιρεία ");
  EXPECT_EQ(s["future_option"], "kept");
  EXPECT_EQ(s["pb_password"], "typed-secret");
  // The form's record can carry status fields, but they are not settings and must not be stored.
  EXPECT_FALSE(s.contains("pb_status"));
  EXPECT_FALSE(s.contains("pb_tested_ok"));
  EXPECT_FALSE(s.contains("pb_password_set"));
  EXPECT_FALSE(s.contains("pb2_password")) << "an empty password is not sent";
  EXPECT_EQ(app->session.meta["settings"]["default_sl"], 45) << "the report pages read the new threshold";

  // The form reopens from the newly read settings, the stored password not shown.
  open_settings_form(a);
  ASSERT_EQ(a.admin_form.kind, AdminResource::Settings);
  EXPECT_EQ(a.admin_form.record["pb_password"], "");
  EXPECT_EQ(a.admin_form.record["default_sl"], 45);

  // The caller-name test with the values on screen: the database and a CSV share.
  a.admin_form.record["pb2_share"] = "\\\\nas\\tel";
  // Cleared first, so that the 1 expected after the test can only come from its reply.
  a.admin_form.record["pb_tested_ok"] = "";
  apply(*app, act::AdminWrite{AdminWriteKind::PhonebookTest, "/phonebook/test", phonebook_test_body(a.admin_form.record), {}});
  // The write names no resources, so there is no reload to wait for.
  ASSERT_TRUE(frames_until(*app, [&] { return !admin_busy(a); }));
  EXPECT_EQ(a.admin_error, "");
  EXPECT_EQ(a.admin_ok,
            "✓ Έλεγχος OK σε 0.8″ · MS-SQL Microsoft SQL Server 2019: view και στήλες OK, δείγμα 50 εγγραφών → 80 αριθμοί "
            "(όλες διαβάζονται στην ανανέωση) · CSV: 120 επαφές, 118 αριθμοί (3 νέοι) · αριθμοί στον έλεγχο: 198 · π.χ. "
            "2101234567 → Παπαδόπουλος Γ., 6944123456 → Αλεξίου Μ.");
  EXPECT_EQ(a.admin_form.record["pb_tested_ok"], "1");
  EXPECT_EQ(a.admin_form.record["pb2_tested_ok"], "1");
  EXPECT_EQ(a.admin_form.kind, AdminResource::Settings) << "the test keeps the form open";
  auto tests = get_json(*app->session.api, "/_test/phonebook/tests");
  ASSERT_TRUE(tests.ok());
  // Exactly one entry shows that the test was sent once and that saving did not start one.
  ASSERT_EQ(tests.value()["items"].size(), 1u);
  const Json& sent = tests.value()["items"][0];
  EXPECT_EQ(sent["pb_password"], "") << "the stored password is never echoed back";
  EXPECT_EQ(sent["pb2_share"], "\\\\nas\\tel");
  // The body leaves out both the result mark and settings that have nothing to do with the test.
  EXPECT_FALSE(sent.contains("pb_tested_ok"));
  EXPECT_FALSE(sent.contains("company"));

  // The e-mail page: a new schedule, saved, then sent at once.
  change_page(*app, Page::Email);
  ASSERT_TRUE(frames_until(*app, [&] { return reads_settled(a) && admin_resource(a, AdminResource::Templates); })) << a.admin_error;
  std::size_t before = extract_reply_items(admin_resource(a, AdminResource::Schedules)).size();
  // The new record takes its template from the list, hence the wait for Templates above;
  // template_id 1 is checked after the save.
  open_record_form(a.admin_form, AdminResource::Schedules, new_schedule_record(extract_reply_items(admin_resource(a, AdminResource::Templates))));
  a.admin_form.record["name"] = "Δοκιμή ##1 %s";
  // Report 1 is the one the row later shows by name.
  set_report_ticked(a.admin_form.record, 1, true);
  // Semicolon, comma and newline all separate addresses, and the empty piece left after the last
  // comma is dropped, so two recipients remain.
  a.admin_form.recipients_text = "ops@example.gr; ceo@example.gr,\n";
  apply(*app, schedule_save_write(a.admin_form));
  ASSERT_TRUE(frames_until(*app, [&] { return !admin_busy(a) && reads_settled(a); })) << a.admin_error;
  EXPECT_EQ(a.admin_ok, "Αποθηκεύτηκε.");
  EXPECT_TRUE(a.admin_form.record.is_null()) << "a saved schedule closes its form";
  Json schedules = extract_reply_items(admin_resource(a, AdminResource::Schedules));
  ASSERT_EQ(schedules.size(), before + 1);
  // A copy, because schedules is assigned again after the sending.
  const Json created = schedules.back();
  EXPECT_EQ(created["recipients"], Json::parse(R"(["ops@example.gr","ceo@example.gr"])"));
  EXPECT_EQ(created["template_id"], 1);
  EXPECT_EQ(created["enabled"], true);
  // The row needs the saved reports to turn the ticked id into a name. This test never sets a
  // time, so Monday 07:00 comes from the new record's defaults.
  ScheduleRow row = schedule_row(created, extract_reply_items(admin_resource(a, AdminResource::Saved)));
  ASSERT_TRUE(row.id);
  EXPECT_EQ(row.when, "Κάθε Δευ 07:00");
  EXPECT_EQ(row.reports, "Εβδομαδιαία σύνοψη");

  // «✉ Αποστολή τώρα» asks first; its yes sends the write the question holds.
  AdminConfirm question = schedule_send_confirm(created, *row.id, app->session.session);
  // The write is applied directly, skipping the question and answer actions.
  apply(*app, question.write);
  ASSERT_TRUE(frames_until(*app, [&] { return !admin_busy(a) && reads_settled(a); })) << a.admin_error;
  EXPECT_EQ(a.admin_ok, "Στάλθηκε (2 παραλήπτες, 1 αναφορές)");
  Json log = extract_reply_items(admin_resource(a, AdminResource::Sendlog));
  // The newest sending is expected at the front of the log, whereas the new schedule was at the
  // back of its list.
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0]["name"], "Δοκιμή ##1 %s");
  EXPECT_EQ(log[0]["recipients"], "ops@example.gr, ceo@example.gr");
  schedules = extract_reply_items(admin_resource(a, AdminResource::Schedules));
  EXPECT_TRUE(schedules.back().contains("last_run")) << "the list shows the new sending";

  // An id the server does not know comes back as an error in the banner.
  apply(*app, act::AdminWrite{AdminWriteKind::ScheduleSend, "/schedules/send", Json{{"id", 999}}, {AdminResource::Schedules, AdminResource::Sendlog}});
  ASSERT_TRUE(frames_until(*app, [&] { return !admin_busy(a); }));
  EXPECT_EQ(a.admin_error, "Άγνωστο πρόγραμμα");
  // A failure clears the success text left by the sending before it.
  EXPECT_EQ(a.admin_ok, "");
}
