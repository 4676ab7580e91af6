// The administration pages against the stand-in companion server, driven as the pages
// drive them: shifts created, edited and deleted; an account created and its password
// changed; a saved report opened from the list and one deleted; the server's refusals shown.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/actions.h"
#include "app/admin/admin.h"
#include "app/admin/admin_resources.h"
#include "app/admin/saved_page.h"
#include "app/admin/shifts_page.h"
#include "app/admin/users_page.h"
#include "app/app.h"
#include "app/dispatch.h"
#include "app/session/login.h"
#include "app/shell/navigation.h"
#include "app_session.h"
#include "companion_process.h"
#include "model/format.h"
#include "net/api_client.h"

using namespace std::chrono_literals;

using nettest::Appdata;
using nettest::frames_until;

namespace {
// Points APPDATA at a temporary directory and deletes it with its contents afterwards. The process
// id in the path keeps test processes that run at the same time apart.
struct AdminAppdata {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("orvanta_admin_session_" + std::to_string(::getpid()));
  AdminAppdata() {
    std::filesystem::create_directories(dir);
    ::setenv("APPDATA", dir.c_str(), 1);
  }
  ~AdminAppdata() {
    ::unsetenv("APPDATA");
    std::filesystem::remove_all(dir);
  }
};

// Each test gets its own server, directory and logged-in app. Some helpers drive the app through
// its frames; others read results from its cache or from the server.
class AdminSession : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here or inside log_in makes GoogleTest skip the test body, so the tests may
    // rely on a live session.
    ASSERT_TRUE(server.started());
    app = build_app();
    app->config.url = server.api_url();
    app->config.extra_pins = {server.fingerprint()};
    log_in("maria", "secret");
  }

  // The first check waits for the attempt to end, the second tells whether it succeeded. When
  // called from a test body, a failure returns from this helper only.
  void log_in(const char* user, const char* password) {
    app->config.username = user;
    app->session.password = password;
    connect(*app);
    ASSERT_TRUE(frames_until(*app, [&] { return !app->session.connecting; }));
    ASSERT_TRUE(app->session.logged_in) << app->session.login_message;
  }

  // Enters a page and waits for its resources.
  void enter(Page p) {
    change_page(*app, p);
    // A read is finished when the last applied sequence number equals the last one sent. A
    // resource absent from both maps gets the same default value in each and counts as finished.
    for (const auto& name : page_resources(p)) {
      ASSERT_TRUE(frames_until(*app, [&] { return app->admin.read_applied[name] == app->admin.read_sent[name]; }))
          << admin_resource_name(name);
    }
  }

  // Applies the page's actions, then waits until the write and its reloads are in.
  void act_and_settle(Actions acts) {
    apply_actions(*app, acts);
    ASSERT_TRUE(frames_until(*app, [&] {
      // Sequence numbers say nothing about a write, so a busy write is ruled out first.
      if (admin_busy(app->admin)) return false;
      for (const auto& [name, seq] : app->admin.read_sent)
        if (app->admin.read_applied[name] != seq) return false;
      return true;
    }));
  }

  // Asks the server directly, bypassing the app's cache, to tell what was saved from what the app
  // shows. A failed request fails the test and yields a null value.
  Json stored(const std::string& name) {
    auto r = get_json(*app->session.api, "/_test/admin/" + name);
    EXPECT_TRUE(r.ok());
    return r.ok() ? r.value()["items"] : Json();
  }

  // Searches the last reply held by the app, without a new request. The first match is returned as
  // a copy; a null value means no match, which the delete test uses to prove absence.
  Json cached_item(AdminResource name, const std::string& key, const std::string& value) {
    for (const auto& item : extract_reply_items(admin_resource(app->admin, name)))
      if (json_text(member(item, key)) == value) return item;
    return Json();
  }

  // Lets the server do the comparison, since the user list carries no password. A failed request
  // also gives false.
  bool password_matches(const std::string& user, const std::string& password) {
    auto r = post_json(*app->session.api, "/_test/admin/password", {{"username", user}, {"password", password}});
    return r.ok() && r.value()["matches"] == true;
  }

  // Members are destroyed in reverse order: the app goes first, while its directory and server
  // still exist.
  nettest::CompanionServer server{ORVANTA_SOURCE_DIR "/demo"};
  AdminAppdata appdata;
  std::unique_ptr<App> app;
};
}  // namespace

TEST_F(AdminSession, ShiftCreatedEditedAndDeleted) {
  enter(Page::Shifts);
  AdminState& a = app->admin;
  std::size_t before = extract_reply_items(admin_resource(a, AdminResource::Shifts)).size();
  ASSERT_GT(before, 0u);

  // "+ Νέα βάρδια", typed over midnight, Wednesday unticked and ticked again.
  open_record_form(a.admin_form, AdminResource::Shifts, new_shift_record());
  Json& r = a.admin_form.record;
  r["start_time"] = "22:00";
  r["end_time"] = "06:00";
  // Ticking a day again appends it instead of restoring its place: 0,1,2,3,4 becomes 0,1,3,4 and
  // then 0,1,3,4,2, the order that the weekday and day name checks below expect.
  set_shift_day(r, 2, false);
  set_shift_day(r, 2, true);
  // Without a name the server refuses: its text in the banner, the form kept as typed.
  act_and_settle({shift_save_write(r)});
  EXPECT_EQ(a.admin_error, "Συμπληρώστε το όνομα της βάρδιας");
  EXPECT_EQ(a.admin_form.kind, AdminResource::Shifts);
  EXPECT_EQ(a.admin_form.record["start_time"], "22:00");

  // The name holds ## and %s, which Dear ImGui labels and printf formats treat specially, to check
  // that it is kept as plain text.
  a.admin_form.record["name"] = "Νυχτερινή ## %s";
  act_and_settle({shift_save_write(a.admin_form.record)});
  EXPECT_EQ(a.admin_ok, "Αποθηκεύτηκε.");
  EXPECT_EQ(a.admin_error, "");
  EXPECT_TRUE(a.admin_form.record.is_null()) << "a successful save closes the form";
  Json night = cached_item(AdminResource::Shifts, "name", "Νυχτερινή ## %s");
  ASSERT_TRUE(night.is_object()) << "the list was read again";
  EXPECT_EQ(night["weekdays"], Json::parse("[0,1,3,4,2]"));
  auto rows = shift_rows(extract_reply_items(admin_resource(a, AdminResource::Shifts)));
  ASSERT_EQ(rows.size(), before + 1);
  EXPECT_EQ(rows.back().hours, "22:00 – 06:00");
  EXPECT_EQ(rows.back().days, "Δευ, Τρι, Πεμ, Παρ, Τετ");
  EXPECT_EQ(list(app->session.meta, "shifts").size(), before + 1) << "the report pages see the new shift";

  // Edit: the stored record comes back whole with its id.
  open_record_form(a.admin_form, AdminResource::Shifts, night);
  a.admin_form.record["end_time"] = "07:00";
  act_and_settle({shift_save_write(a.admin_form.record)});
  EXPECT_EQ(a.admin_ok, "Αποθηκεύτηκε.");
  Json kept;
  for (const auto& s : stored("shifts"))
    if (s["id"] == night["id"]) kept = s;
  EXPECT_EQ(kept["end_time"], "07:00");
  EXPECT_EQ(stored("shifts").size(), before + 1) << "edited in place, not added";

  // Delete, after the question.
  night = cached_item(AdminResource::Shifts, "name", "Νυχτερινή ## %s");
  // The form opens on the freshly read record; the earlier copy still has 06:00 as its end.
  open_record_form(a.admin_form, AdminResource::Shifts, night);
  auto question = shift_delete_confirm(a.admin_form.record);
  ASSERT_TRUE(question);
  // Both actions go in one batch, the question ahead of its answer, because the answer applies to
  // the question standing at that moment.
  act_and_settle({act::AskAdminConfirm{*question}, act::AnswerAdminConfirm{true}});
  EXPECT_EQ(a.admin_ok, "Διαγράφηκε.");
  EXPECT_TRUE(a.admin_form.record.is_null());
  EXPECT_EQ(stored("shifts").size(), before);
  EXPECT_TRUE(cached_item(AdminResource::Shifts, "name", "Νυχτερινή ## %s").is_null());
}

TEST_F(AdminSession, UserCreatedAndPasswordChanged) {
  enter(Page::Users);
  AdminState& a = app->admin;
  open_record_form(a.admin_form, AdminResource::Users, new_user_record());
  // The spaces around the username are trimmed on the way, as the lookup of anna.k below shows; a
  // password keeps its spaces.
  a.admin_form.record["username"] = "  anna.k  ";
  a.admin_form.record["name"] = "Άννα Κ.";
  a.admin_form.password_input = "1234567";
  // Checked here first: nothing is sent.
  EXPECT_FALSE(user_form_save(a));
  EXPECT_EQ(a.admin_error, "Ο κωδικός πρέπει να έχει τουλάχιστον 8 χαρακτήρες");
  EXPECT_FALSE(admin_busy(a));

  // Exactly eight Greek letters, the shortest length the check accepts.
  a.admin_form.password_input = "αβγδεζηθ";
  auto write = user_form_save(a);
  ASSERT_TRUE(write);
  act_and_settle({*write});
  EXPECT_EQ(a.admin_ok, "Αποθηκεύτηκε.") << a.admin_error;
  EXPECT_TRUE(a.admin_form.password_input.empty());
  EXPECT_TRUE(a.admin_form.record.is_null());
  Json anna = cached_item(AdminResource::Users, "username", "anna.k");
  ASSERT_TRUE(anna.is_object());
  EXPECT_TRUE(password_matches("anna.k", "αβγδεζηθ"));
  // The password is never answered back, neither in the list nor in what is stored.
  EXPECT_EQ(admin_resource(a, AdminResource::Users)->dump().find("password"), std::string::npos);
  EXPECT_EQ(stored("users").dump().find("αβγδεζηθ"), std::string::npos);

  // A name change without a password keeps it; then a new password replaces it.
  open_record_form(a.admin_form, AdminResource::Users, anna);
  EXPECT_FALSE(user_is_new(a.admin_form.record));
  a.admin_form.record["name"] = "Άννα Κωνσταντίνου";
  act_and_settle({*user_form_save(a)});
  EXPECT_EQ(cached_item(AdminResource::Users, "username", "anna.k")["name"], "Άννα Κωνσταντίνου");
  EXPECT_TRUE(password_matches("anna.k", "αβγδεζηθ"));

  // Fetched again because anna is a copy from before the name change.
  open_record_form(a.admin_form, AdminResource::Users, cached_item(AdminResource::Users, "username", "anna.k"));
  a.admin_form.password_input = " νέος κωδικός 9 ";
  act_and_settle({*user_form_save(a)});
  EXPECT_EQ(a.admin_ok, "Αποθηκεύτηκε.");
  EXPECT_TRUE(password_matches("anna.k", " νέος κωδικός 9 ")) << "sent as typed, not trimmed";
  EXPECT_FALSE(password_matches("anna.k", "αβγδεζηθ"));

  // A name already taken: the server's refusal in the banner, the typed password kept.
  open_record_form(a.admin_form, AdminResource::Users, new_user_record());
  a.admin_form.record["username"] = "maria";
  // Eight characters pass the local check, so the refusal must come from the server. The username
  // is the one SetUp logged in with.
  a.admin_form.password_input = "12345678";
  act_and_settle({*user_form_save(a)});
  EXPECT_EQ(a.admin_error, "Το όνομα χρήστη υπάρχει ήδη");
  EXPECT_EQ(a.admin_form.password_input, "12345678");
  EXPECT_EQ(a.admin_form.kind, AdminResource::Users);
}

TEST_F(AdminSession, ARightTheUserLacksIsRefusedByTheServer) {
  // The session from SetUp is replaced, on the same app, by that of a user without the right to
  // act on calls.
  logout(*app);
  log_in("nikos", "viewer");
  enter(Page::Users);
  AdminState& a = app->admin;
  open_record_form(a.admin_form, AdminResource::Users, cached_item(AdminResource::Users, "username", "g.nikolaou"));
  a.admin_form.record["can_act"] = true;
  act_and_settle({*user_form_save(a)});
  EXPECT_EQ(a.admin_error, "Μόνο χρήστης με δικαίωμα ενεργειών σε κλήσεις μπορεί να το δώσει");
  EXPECT_TRUE(app->session.logged_in) << "a refused write never ends the session";
  EXPECT_EQ(a.admin_form.kind, AdminResource::Users);
  // cached_item returns a copy, so the tick made in the form never reached the list; false here is
  // the server's value.
  EXPECT_EQ(cached_item(AdminResource::Users, "username", "g.nikolaou")["can_act"], false);
}

TEST_F(AdminSession, SavedReportOpenedAndDeleted) {
  enter(Page::Saved);
  AdminState& a = app->admin;
  Json items = extract_reply_items(admin_resource(a, AdminResource::Saved));
  // Two reports are needed: items[1] is opened and items[0] is deleted.
  ASSERT_GE(items.size(), 2u);
  EXPECT_EQ(list(app->session.meta, "saved_reports"), items);

  // "Άνοιγμα": the report's page, its criteria, and the report runs at once.
  Actions acts{act::OpenSavedReport{items[1]}};
  // Applied without act_and_settle, because the loading state has to be seen before any frame lets
  // the reply in.
  apply_actions(*app, acts);
  EXPECT_EQ(app->page, Page::ByQueue);
  EXPECT_EQ(app->reports.report_title, json_text(items[1]["name"]));
  EXPECT_TRUE(app->reports.report_loading);
  ASSERT_TRUE(frames_until(*app, [&] { return !app->reports.report_loading; }));
  ASSERT_TRUE(app->reports.loaded_report) << app->reports.report_error;
  EXPECT_EQ(app->reports.loaded_report->page, Page::ByQueue);

  // The bin, after the question.
  enter(Page::Saved);
  // The confirmation is kept and used twice; the second time it refers to a report already gone.
  auto question = saved_delete_confirm(items[0]);
  ASSERT_TRUE(question);
  act_and_settle({act::AskAdminConfirm{*question}, act::AnswerAdminConfirm{true}});
  EXPECT_EQ(a.admin_ok, "Διαγράφηκε.");
  EXPECT_EQ(stored("saved").size(), items.size() - 1);
  EXPECT_EQ(list(app->session.meta, "saved_reports").size(), items.size() - 1);
  // Deleting it again: the server's "not found" in the banner.
  act_and_settle({act::AskAdminConfirm{*question}, act::AnswerAdminConfirm{true}});
  EXPECT_EQ(a.admin_error, "Δεν βρέθηκε");
}
