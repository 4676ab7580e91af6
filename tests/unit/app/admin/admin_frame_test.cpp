// The administration frame: entering a page, the rules for read and write results, reads
// that arrive late, writes in flight, the integer-id rule and the typed password's life.
#include <gtest/gtest.h>

#include "app/actions.h"
#include "app/admin/admin.h"
#include "app/admin/admin_resources.h"
#include "app/admin/users_page.h"
#include "app/dispatch.h"
#include "app/session/login.h"
#include "app/shell/navigation.h"
#include "net/api_client.h"
#include "test_app.h"

namespace {
// A client that is never reached: every job fails at once, no thread is made.
struct NoThreads {
  // The switch is global, so the destructor must turn it back for the tests that follow. Tests
  // declare this before their TestApp, so the app is destroyed while threads are still refused.
  NoThreads() { refuse_worker_threads_for_tests(true); }
  ~NoThreads() { refuse_worker_threads_for_tests(false); }
};

// Reads and writes are sent only when the session has a client, so tests that count them need this
// call first.
void give_client(App& app) { app.session.api = new_api_client("https://127.0.0.1:9/orvanta-api", {}); }

// Takes the waiting messages without applying them, so a test can drop them or send them back in
// an order of its choice. It does not wait: it relies on refused jobs having queued their failure
// already.
std::vector<WorkerMessage> drain(App& app) {
  std::vector<WorkerMessage> out;
  while (auto m = app.result_receiver.try_recv()) out.push_back(std::move(*m));
  return out;
}
}  // namespace

TEST(AdminFrame, PageResources) {
  using V = std::vector<std::string>;
  // The names are compared as a list, so the order of a page's resources is checked along with the
  // set.
  auto names = [](Page p) {
    V out;
    for (AdminResource r : page_resources(p)) out.emplace_back(admin_resource_name(r));
    return out;
  };
  EXPECT_EQ(names(Page::Saved), V{"saved"});
  EXPECT_EQ(names(Page::Email), (V{"schedules", "saved", "templates", "sendlog"}));
  EXPECT_EQ(names(Page::Shifts), V{"shifts"});
  EXPECT_EQ(names(Page::Users), V{"users"});
  EXPECT_EQ(names(Page::Activity), V{"activity"});
  EXPECT_EQ(names(Page::Settings), V{"settings"});
  EXPECT_TRUE(page_resources(Page::Summary).empty());
}

TEST(AdminFrame, RecordIds) {
  // Only a JSON integer that fits a signed 64-bit value is an id. 9223372036854775807 is the
  // largest; one more gives none, and so do 7.0, "7" and true, which are not converted. Zero and
  // negative numbers are ids like any other.
  const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
      {R"({"id":7})", 7},
      {R"({"id":0})", 0},
      {R"({"id":-2})", -2},
      {R"({"id":9223372036854775807})", INT64_MAX},
      {R"({"id":9223372036854775808})", std::nullopt},
      {R"({"id":7.0})", std::nullopt},
      {R"({"id":"7"})", std::nullopt},
      {R"({"id":null})", std::nullopt},
      {R"({"id":true})", std::nullopt},
      {R"({})", std::nullopt},
      {R"([7])", std::nullopt},
  };
  for (const auto& [record, id] : cases) EXPECT_EQ(record_id(Json::parse(record)), id) << record;
}

TEST(AdminFrame, EntryClearsTheFormAndItsPassword) {
  TestApp t;
  AdminState& a = t->admin;
  // Everything that entry resets is filled first, so that an empty field afterwards proves it was
  // cleared.
  a.admin_form.kind = AdminResource::Users;
  a.admin_form.record = Json::parse(R"({"id":1})");
  a.admin_form.password_input = "typed secret";
  a.admin_confirm = AdminConfirm{"?", "Διαγραφή", {AdminWriteKind::Delete, "/shifts/delete", Json::object(), {}}};
  a.admin_tab = 2;
  a.admin_ok = "ok";
  a.admin_error = "err";
  a.admin_search = "maria";
  a.admin_resources[AdminResource::Users] = Json::object();
  admin_page_entry(a, job_context(*t), Page::Users);
  EXPECT_FALSE(a.admin_form.kind);
  EXPECT_TRUE(a.admin_form.record.is_null());
  EXPECT_TRUE(a.admin_form.password_input.empty());
  EXPECT_FALSE(a.admin_confirm);
  EXPECT_EQ(a.admin_tab, 0u);
  EXPECT_TRUE(a.admin_ok.empty());
  EXPECT_TRUE(a.admin_error.empty());
  EXPECT_EQ(a.admin_search, "maria") << "the log's search is kept across pages";
  EXPECT_EQ(a.admin_resources.count(AdminResource::Users), 1u) << "the cache is never emptied on entry";
  EXPECT_TRUE(a.read_sent.empty()) << "no client, no reads";
}

TEST(AdminFrame, ThePasswordEndsWithItsPage) {
  // The password must go on the way to another administration page as well as on leaving the
  // administration.
  for (Page to : {Page::Summary, Page::Live, Page::Shifts}) {
    TestApp t;
    t->page = Page::Users;
    t->admin.admin_form.kind = AdminResource::Users;
    t->admin.admin_form.record = new_user_record();
    t->admin.admin_form.password_input = "typed secret";
    change_page(*t, to);
    EXPECT_TRUE(t->admin.admin_form.password_input.empty()) << static_cast<int>(to);
  }
  // "Άνοιγμα" on the saved reports leaves the administration too.
  TestApp t;
  t->admin.admin_form.password_input = "typed secret";
  // Opening a saved report changes page through an action and not through a direct change_page
  // call, so this path is checked separately.
  Actions acts{act::OpenSavedReport{Json::parse(R"({"type":"summary"})")}};
  apply_actions(*t, acts);
  EXPECT_TRUE(t->admin.admin_form.password_input.empty());
}

TEST(AdminFrame, ThePasswordEndsWithTheSession) {
  {
    TestApp t;
    t->admin.admin_form.kind = AdminResource::Users;
    t->admin.admin_form.record = new_user_record();
    t->admin.admin_form.password_input = "typed secret";
    t->admin.admin_confirm = AdminConfirm{};
    logout(*t);
    EXPECT_TRUE(t->admin.admin_form.password_input.empty());
    EXPECT_TRUE(t->admin.admin_form.record.is_null());
    EXPECT_FALSE(t->admin.admin_confirm);
  }
  // An expired session (a read refused with 401) clears it too, and the confirmation.
  TestApp t;
  // Only a session that is logged in can be seen to expire: the result must turn this flag off.
  t->session.logged_in = true;
  t->admin.admin_form.kind = AdminResource::Users;
  t->admin.admin_form.record = new_user_record();
  t->admin.admin_form.password_input = "typed secret";
  t->admin.admin_confirm = AdminConfirm{};
  // The 401 comes from a read. A refused write leaves the session alone, as
  // RefusedWritesKeepTheForm checks.
  t.send(AdminLoaded{"users", err(ApiErrorKind::Unauthorized, "Η συνεδρία έληξε"), 0});
  poll_worker_results(*t);
  EXPECT_FALSE(t->session.logged_in);
  EXPECT_EQ(t->session.login_message, "Η συνεδρία έληξε. Συνδεθείτε ξανά.");
  EXPECT_TRUE(t->admin.admin_form.password_input.empty());
  EXPECT_FALSE(t->admin.admin_confirm);
  EXPECT_TRUE(t->admin.admin_error.empty()) << "nothing else changes";
}

TEST(AdminFrame, WriteResults) {
  struct Case {
    const char* path;
    AdminWriteKind kind;
    const char* banner;
    bool form_open;    // kind kept
    bool record_kept;
  };
  // The kind of the write decides the banner and whether the form closes. A saved report, the
  // settings and a schedule's sending leave the form open; the other kinds here clear both its
  // kind and its record.
  const Case cases[] = {
      {"/shifts", AdminWriteKind::Save, "Αποθηκεύτηκε.", false, false},
      {"/shifts/delete", AdminWriteKind::Delete, "Διαγράφηκε.", false, false},
      {"/users", AdminWriteKind::Users, "Αποθηκεύτηκε.", false, false},
      {"/saved", AdminWriteKind::SavedReport, "Αποθηκεύτηκε.", true, true},  // a definition touches no administration form
      {"/saved/delete", AdminWriteKind::Delete, "Διαγράφηκε.", false, false},
      {"/templates", AdminWriteKind::Save, "Αποθηκεύτηκε.", false, false},
      {"/schedules/delete", AdminWriteKind::Delete, "Διαγράφηκε.", false, false},
      {"/settings", AdminWriteKind::Settings, "Αποθηκεύτηκε.", true, true},  // the settings form keeps what it posted
      {"/schedules/send", AdminWriteKind::ScheduleSend, "Στάλθηκε (ok)", true, true},
  };
  NoThreads no_threads;
  for (const auto& c : cases) {
    TestApp t;
    give_client(*t);
    AdminState& a = t->admin;
    a.admin_form.kind = AdminResource::Users;
    a.admin_form.record = Json::parse(R"({"id":1})");
    a.admin_form.password_input = "typed secret";
    a.admin_error = "old";
    // No write was sent in this test, so the count that the result takes down is set by hand.
    a.writes_in_flight = 1;
    // The "detail" of the reply appears only in the banner for sending, which becomes "Στάλθηκε
    // (ok)". The last list names the resources to read again.
    t.send(AdminSaved{Json::parse(R"({"detail":"ok","id":1})"), c.kind, c.path, {"shifts", "users"}});
    poll_worker_results(*t);
    EXPECT_FALSE(admin_busy(a)) << c.path;
    EXPECT_EQ(a.admin_ok, c.banner) << c.path;
    EXPECT_EQ(a.admin_form.kind.has_value(), c.form_open) << c.path;
    EXPECT_EQ(!a.admin_form.record.is_null(), c.record_kept) << c.path;
    // Only the result of a users write empties the password; closing the form after another write
    // leaves it.
    EXPECT_EQ(a.admin_form.password_input.empty(), std::string(c.path) == "/users") << c.path;
    // The names carried by the result are read again, in order.
    EXPECT_EQ(a.read_sent.size(), 2u) << c.path;
    // Numbers handed to reads grow with each one, so the smaller number shows that shifts were
    // asked for before users.
    EXPECT_LT(a.read_sent[AdminResource::Shifts], a.read_sent[AdminResource::Users]) << c.path;
  }
  TestApp t;
  t->admin.admin_error = "old";
  t.send(AdminSaved{Json::object(), AdminWriteKind::Save, "/shifts", {}});
  poll_worker_results(*t);
  EXPECT_EQ(t->admin.admin_error, "old") << "only a new write empties the error banner";
}

TEST(AdminFrame, RefusedWritesKeepTheForm) {
  NoThreads no_threads;
  // The three kinds differ in one thing: a network error gets a prefix before its message, while
  // the server's own refusals are shown word for word.
  for (auto kind : {ApiErrorKind::Unauthorized, ApiErrorKind::ServerError, ApiErrorKind::NetworkError}) {
    TestApp t;
    give_client(*t);
    t->session.logged_in = true;
    AdminState& a = t->admin;
    a.admin_form.kind = AdminResource::Users;
    a.admin_form.record = Json::parse(R"({"id":1,"can_act":true})");
    a.admin_form.password_input = "typed secret";
    a.admin_ok = "Αποθηκεύτηκε.";
    a.writes_in_flight = 1;
    t.send(AdminSaved{err(kind, "Χωρίς δικαίωμα"), AdminWriteKind::Users, "/users", {"users"}});
    // The result carries "users" as a list to reload, so the empty read_sent below shows that a
    // failed write ignores it.
    poll_worker_results(*t);
    EXPECT_TRUE(t->session.logged_in) << "a write never ends the session";
    EXPECT_FALSE(admin_busy(a));
    std::string shown = kind == ApiErrorKind::NetworkError ? "Σφάλμα δικτύου: Χωρίς δικαίωμα" : "Χωρίς δικαίωμα";
    EXPECT_EQ(a.admin_error, shown);
    EXPECT_EQ(a.admin_ok, "Αποθηκεύτηκε.") << "only a new write empties the success banner";
    EXPECT_EQ(a.admin_form.kind, AdminResource::Users);
    EXPECT_EQ(a.admin_form.password_input, "typed secret") << "a refused save keeps what was typed";
    EXPECT_TRUE(a.read_sent.empty()) << "nothing is reloaded";
  }
}

TEST(AdminFrame, ReadResults) {
  TestApp t;
  // Some lists are mirrored into the session's meta, which is made an object here to receive them
  // by key.
  t->session.meta = Json::object();
  AdminState& a = t->admin;
  a.admin_ok = "Αποθηκεύτηκε.";
  // An earlier good reply, to be compared after the failed read of the same resource.
  a.admin_resources[AdminResource::Activity] = Json::parse(R"({"items":[1]})");
  t.send(AdminLoaded{"shifts", Json::parse(R"({"items":[{"id":1}]})"), 0});
  t.send(AdminLoaded{"settings", Json::parse(R"({"items":{"default_sl":30}})"), 0});
  // A reply without "items" still counts as a successful read. It replaces the cached reply, and
  // its mirror, kept under "saved_reports" and not "saved", becomes null.
  t.send(AdminLoaded{"saved", Json::parse(R"({"other":1})"), 0});
  t.send(AdminLoaded{"activity", err(ApiErrorKind::ServerError, "Απαγορεύεται"), 0});
  poll_worker_results(*t);
  EXPECT_EQ(t->session.meta["shifts"], Json::parse(R"([{"id":1}])"));
  EXPECT_EQ(t->session.meta["settings"], Json::parse(R"({"default_sl":30})"));
  EXPECT_TRUE(t->session.meta["saved_reports"].is_null()) << "no items: the mirror becomes null";
  EXPECT_EQ(a.admin_resources[AdminResource::Activity], Json::parse(R"({"items":[1]})")) << "a failed read keeps the last good reply";
  EXPECT_EQ(a.admin_error, "Απαγορεύεται");
  EXPECT_EQ(a.admin_ok, "Αποθηκεύτηκε.");
  EXPECT_TRUE(extract_reply_items(admin_resource(a, AdminResource::Saved)).empty());
  // A resource with no cached reply gives an empty list, so callers need no check of their own
  // before they loop.
  EXPECT_TRUE(extract_reply_items(admin_resource(a, AdminResource::Users)).empty());  // never read
  EXPECT_EQ(extract_reply_items(admin_resource(a, AdminResource::Shifts)).size(), 1u);
}

TEST(AdminFrame, ALateReadIsDropped) {
  NoThreads no_threads;
  TestApp t;
  give_client(*t);
  AdminState& a = t->admin;
  // The same list is asked for twice, as when a page is reloaded before its first answer arrives.
  // Each request gets a higher number, and the reply brings that number back.
  load_resources(a, job_context(*t), {AdminResource::Shifts});
  std::uint64_t first = a.read_sent[AdminResource::Shifts];
  load_resources(a, job_context(*t), {AdminResource::Shifts});
  std::uint64_t second = a.read_sent[AdminResource::Shifts];
  EXPECT_LT(first, second);
  // Each refused read has queued an error. Left there, the poll below would apply them together
  // with the replies made by hand.
  drain(*t);  // the refused reads themselves
  a.admin_error.clear();

  // The newer reply arrives first; the older one after it changes nothing, error or not.
  t.send(AdminLoaded{"shifts", Json::parse(R"({"items":["new"]})"), second});
  t.send(AdminLoaded{"shifts", Json::parse(R"({"items":["old"]})"), first});
  // A late error must be dropped like late data, or the banner would report a failure although
  // newer data is on show.
  t.send(AdminLoaded{"shifts", err(ApiErrorKind::ServerError, "late"), first});
  poll_worker_results(*t);
  EXPECT_EQ(a.admin_resources[AdminResource::Shifts], Json::parse(R"({"items":["new"]})"));
  EXPECT_EQ(t->session.meta["shifts"], Json::parse(R"(["new"])"));
  EXPECT_TRUE(a.admin_error.empty());
  // In order, both apply.
  t.send(AdminLoaded{"users", Json::parse(R"({"items":[1]})"), 5});
  t.send(AdminLoaded{"users", Json::parse(R"({"items":[2]})"), 6});
  poll_worker_results(*t);
  EXPECT_EQ(a.admin_resources[AdminResource::Users], Json::parse(R"({"items":[2]})"));
}

TEST(AdminFrame, TwoWritesInFlight) {
  NoThreads no_threads;
  TestApp t;
  give_client(*t);
  AdminState& a = t->admin;
  a.admin_error = "old";
  a.admin_ok = "old";
  // Both writes are sent in one batch. The first write empties the old banners, and each one adds
  // to the count.
  Actions acts{act::AdminWrite{AdminWriteKind::Save, "/shifts", Json::parse(R"({"name":"a"})"), {}},
               act::AdminWrite{AdminWriteKind::Users, "/users", Json::parse(R"({"name":"b"})"), {}}};
  apply_actions(*t, acts);
  // The jobs have already failed, but the count goes down only when a result is applied, so both
  // still count as in flight.
  EXPECT_EQ(a.writes_in_flight, 2);
  EXPECT_TRUE(a.admin_error.empty());
  EXPECT_TRUE(a.admin_ok.empty());
  auto results = drain(*t);
  ASSERT_EQ(results.size(), 2u);
  // Results are handed back one at a time: the count goes from 2 to 1 and the page stays busy,
  // then to 0. A plain flag would have ended the busy state too early.
  t->result_sender.send(std::move(results[0]));
  poll_worker_results(*t);
  EXPECT_TRUE(admin_busy(a)) << "the second write is still on its way";
  t->result_sender.send(std::move(results[1]));
  poll_worker_results(*t);
  EXPECT_FALSE(admin_busy(a));
  // A write's answer of an earlier session still ends its busy state.
  apply_actions(*t, acts = {act::AdminWrite{AdminWriteKind::Save, "/shifts", Json::object(), {}}});
  auto late = drain(*t);
  // The drained message keeps the session number it was made with, so raising the current one
  // makes it an answer from an earlier session. If it were dropped without lowering the count, the
  // page would stay busy for good.
  t->session.session += 1;
  t->result_sender.send(std::move(late[0]));
  poll_worker_results(*t);
  EXPECT_FALSE(admin_busy(a));
}

TEST(AdminFrame, WithoutAClientNothingIsSentNorBusy) {
  TestApp t;
  // Without a client both actions do nothing. Counting the write here would leave the page busy,
  // since no result would come to end it.
  Actions acts{act::AdminWrite{AdminWriteKind::Save, "/shifts", Json::object(), {AdminResource::Shifts}}, act::ReloadAdmin{}};
  t->page = Page::Shifts;
  apply_actions(*t, acts);
  EXPECT_FALSE(admin_busy(t->admin));
  EXPECT_TRUE(t->admin.read_sent.empty());
  EXPECT_FALSE(t->result_receiver.try_recv());
}

TEST(AdminFrame, ConfirmedDeletionIsPosted) {
  NoThreads no_threads;
  TestApp t;
  give_client(*t);
  // Two yes answers follow one question, as a double click could give. The first one takes the
  // question away, so the second finds nothing to post.
  Actions acts{act::AskAdminConfirm{AdminConfirm{"?", "Διαγραφή", {AdminWriteKind::Delete, "/shifts/delete", Json::parse(R"({"id":5})"), {AdminResource::Shifts}}}},
               act::AnswerAdminConfirm{true}, act::AnswerAdminConfirm{true}};
  apply_actions(*t, acts);
  EXPECT_FALSE(t->admin.admin_confirm);
  EXPECT_EQ(t->admin.writes_in_flight, 1) << "one question, one write";
  auto sent = drain(*t);
  ASSERT_EQ(sent.size(), 1u);
  // The thread was refused, so this is a failed result, yet it still carries the kind, path and
  // reload names of its write. The handler can then treat it without knowing what was asked.
  const auto& saved = std::get<AdminSaved>(sent[0].payload);
  EXPECT_EQ(saved.kind, AdminWriteKind::Delete) << "the kind travels with the write";
  EXPECT_EQ(saved.path, "/shifts/delete");
  EXPECT_EQ(saved.reload, std::vector<std::string>{"shifts"});
}

TEST(AdminFrame, OpenRecordForm) {
  AdminFormState f;
  f.password_input = "x";
  open_record_form(f, AdminResource::Schedules, Json::parse(R"({"recipients":["a@b.gr",3,null]})"));
  EXPECT_EQ(f.kind, AdminResource::Schedules);
  EXPECT_EQ(f.recipients_text, "a@b.gr, 3, ");
  // Opening a form always starts with an empty password, so one typed for another record cannot be
  // carried into it.
  EXPECT_TRUE(f.password_input.empty());
  open_record_form(f, AdminResource::Users, Json::parse(R"({"id":2})"));
  EXPECT_EQ(f.record, Json::parse(R"({"id":2})"));
}

TEST(AdminFrame, DemoForms) {
  AdminState a;
  a.admin_resources[AdminResource::Shifts] = Json::parse(R"({"items":[{"id":1},{"id":2,"name":"b"}]})");
  // The text is a resource and a position counted from 0 in the cached items, not an id:
  // "shifts:1" opens the second shift, whose id is 2.
  demo_open_form(a, "shifts:1");
  EXPECT_EQ(a.admin_form.kind, AdminResource::Shifts);
  EXPECT_EQ(a.admin_form.record, Json::parse(R"({"id":2,"name":"b"})"));
  demo_open_form(a, "users:new");
  EXPECT_EQ(a.admin_form.kind, AdminResource::Users);
  EXPECT_EQ(a.admin_form.record, new_user_record());
  // With two shifts cached, position 2 is past the end. A negative position, trailing characters
  // and a missing position are refused as well, and no users were read, so "users:0" has no record
  // to open.
  for (const char* bad : {"shifts:2", "shifts:-1", "shifts:1x", "shifts", "users:0"}) {
    // Each case works on a copy that has the new user form open, so one case cannot affect the
    // next and a refused text must leave that form's kind in place.
    AdminState b = a;
    demo_open_form(b, bad);
    EXPECT_EQ(b.admin_form.kind, AdminResource::Users) << bad;
  }
}

TEST(AdminFrame, ALoginReadsTheListsThePageLost) {
  struct Case {
    const char* name;
    bool logout_first;
    const char* next_user;
    bool reads;
  };
  // Logging out drops the cached lists and expiry keeps them, but only for the same user: lists
  // read by "maria" must not be shown to "nikos".
  const Case cases[] = {
      {"the same user after an expired session finds the lists kept", false, "maria", false},
      {"another user after an expired session", false, "nikos", true},
      {"the same user after logging out", true, "maria", true},
  };
  NoThreads no_threads;
  for (const auto& c : cases) {
    TestApp t;
    give_client(*t);
    t->page = Page::Users;
    t->session.last_user = "maria";
    t->session.logged_in = true;
    // Fills every list the page needs, as if they had been read before the session ended.
    for (const auto& name : page_resources(Page::Users)) t->admin.admin_resources[name] = Json::object();
    if (c.logout_first)
      logout(*t);
    else
      end_session(*t, err(ApiErrorKind::Unauthorized, "Η συνεδρία έληξε"));
    (void)drain(*t);
    t->session.login_user = c.next_user;
    // The session number is taken now, after the logout or expiry, so the login's result belongs
    // to the current session.
    t.send(LoginDone{LoginOk{"u", Json::object()}}, t->session.session);
    poll_worker_results(*t);
    ASSERT_TRUE(t->session.logged_in) << c.name;
    // Either all of the page's lists are read again or none of them.
    EXPECT_EQ(t->admin.read_sent.size(), c.reads ? page_resources(Page::Users).size() : 0u) << c.name;
  }
}
