// The server settings form: what a save sends, how numbers read, the company name and
// window title that follow a confirmed save, and opening the form from the cache.
#include <gtest/gtest.h>

#include "base/text_helpers.h"
#include "app/admin/admin.h"
#include "app/admin/settings_page.h"
#include "app/dispatch.h"
#include "net/api_client.h"
#include "net/workers.h"
#include "test_app.h"

TEST(SettingsSaveBody, Table) {
  struct Case {
    const char* what;
    const char* record;
    const char* body;
  };
  const Case cases[] = {
      // The worked example: numbers as integers, the company untouched, the server's
      // flags, status and an empty password left out.
      {"the usual form",
       R"({"default_sl":20,"callback_days":"3","company":"  Αιγαίον   Logistics ","pb_password":"",
           "pb_password_set":"1","pb_tested_ok":"1","pb_status":"ok|x|1|2","logo":""})",
       R"({"callback_days":3,"company":"  Αιγαίον   Logistics ","default_sl":20,"logo":""})"},
      {"a typed password goes as text", R"({"pb_password":"s3cret","pb2_password":""})", R"({"pb_password":"s3cret"})"},
      {"a password that is not text", R"({"pb2_password":1234,"pb_password":null})", R"({"pb2_password":"1234"})"},
      {"whole numbers written as decimals", R"({"default_sl":"20.0","callback_days":7.0,"schedule_grace_hours":"+6"})",
       R"({"callback_days":7,"default_sl":20,"schedule_grace_hours":6})"},
      // The value sent is the value the drag field shows: the minimum for what does not
      // read, and held to the row's range.
      {"unreadable numbers show and send the minimum",
       R"({"default_sl":"abc","callback_days":"","schedule_grace_hours":"20.5"})",
       R"({"callback_days":1,"default_sl":5,"schedule_grace_hours":1})"},
      {"numbers outside the range", R"({"default_sl":900,"callback_days":-3,"schedule_grace_hours":"99999999999999999999"})",
       R"({"callback_days":1,"default_sl":300,"schedule_grace_hours":1})"},
      // Settings this client does not know travel back exactly as they came.
      {"unknown keys keep their value",
       R"({"retention_days":15,"smtp_host":"mail.local","ratio":0.75,"flags":[1,2],"extra":{"a":null},"off":false,
           "nothing":null,"smtp_password":"x"})",
       R"({"extra":{"a":null},"flags":[1,2],"nothing":null,"off":false,"ratio":0.75,"retention_days":15,
           "smtp_host":"mail.local","smtp_password":"x"})"},
      {"text keys always as text", R"({"pb_port":1433,"pb_on":true,"pb2_path":null,"mail_from":"","company":12})",
       R"({"company":"12","mail_from":"","pb2_path":"","pb_on":"true","pb_port":"1433"})"},
      {"every flag the server writes is dropped", R"({"pb2_password_set":"1","pb2_tested_ok":"","x_ok":1,"y_set":2})",
       "{}"},
      {"not an object", "[1,2]", "{}"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(settings_save_body(Json::parse(c.record)), Json::parse(c.body)) << c.what;
}

TEST(SettingsNumbers, ReadAndShown) {
  struct Case {
    const char* value;
    std::optional<std::int64_t> read;
  };
  const Case cases[] = {
      {"20", 20},         {"\"20\"", 20},     {"\"20.0\"", 20},   {"20.0", 20},       {"\"20.00\"", 20},
      {"\"-4\"", -4},     {"\"+4\"", 4},      {"\"20.\"", {}},    {"\"20.5\"", {}},   {"20.5", {}},
      {"\" 20\"", {}},    {"\"\"", {}},       {"\"+\"", {}},      {"\"1e3\"", {}},    {"true", {}},
      {"null", {}},       {"[20]", {}},       {"\"9223372036854775807\"", INT64_MAX},
      {"\"9223372036854775808\"", {}},        {"\"-9223372036854775808\"", INT64_MIN},
      {"18446744073709551615", {}},           {"1e300", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(read_setting_integer(Json::parse(c.value)), c.read) << c.value;

  const NumericSetting& sl = NUMERIC_SETTINGS[0];
  EXPECT_EQ(shown_setting_value(Json::object(), sl), 5);
  EXPECT_EQ(shown_setting_value(Json{{"default_sl", "45"}}, sl), 45);
  EXPECT_EQ(shown_setting_value(Json{{"default_sl", 301}}, sl), 300);
  EXPECT_EQ(NUMERIC_SETTINGS[1].max, 14);
  EXPECT_EQ(NUMERIC_SETTINGS[2].max, 72);
}

TEST(SettingsCompany, CleanedNameAndTitle) {
  EXPECT_EQ(clean_company("  Αιγαίον   Logistics \t"), "Αιγαίον Logistics");
  EXPECT_EQ(clean_company("A\u00A0\u2003B\nC"), "A B C");  // no-break and em spaces are white space too
  EXPECT_EQ(clean_company(" \t "), "");
  EXPECT_EQ(window_title_for("Αιγαίον Logistics"), "Αιγαίον Logistics · Ορβάντα");
  EXPECT_EQ(window_title_for(""), "Ορβάντα");
  EXPECT_EQ(utf8_prefix_bytes("αβγ", 2), 4u);
  EXPECT_EQ(utf8_prefix_bytes("αβγ", 3), 6u);
  EXPECT_EQ(utf8_prefix_bytes("abc", 0), 0u);
  std::string long_name;
  for (int i = 0; i < 120; ++i) long_name += "ά";
  EXPECT_EQ(utf8_prefix_bytes(long_name, COMPANY_MAX_CHARS), 200u);
}

TEST(SettingsForm, OpensFromTheCacheOnceWithoutPasswords) {
  AdminState a;
  open_settings_form(a);
  EXPECT_FALSE(a.admin_form.kind) << "nothing cached yet";
  a.admin_resources[AdminResource::Settings] =
      Json::parse(R"({"items":{"company":"Α","pb_password":"leaked","pb2_password":"also","pb_password_set":"1"}})");
  open_settings_form(a);
  EXPECT_EQ(a.admin_form.kind, AdminResource::Settings);
  EXPECT_EQ(a.admin_form.record, Json::parse(R"({"company":"Α","pb_password":"","pb2_password":"","pb_password_set":"1"})"));
  EXPECT_EQ(settings_save_body(a.admin_form.record), Json::parse(R"({"company":"Α"})"))
      << "a password the server sent back is never sent again";

  // An open form is never replaced by a newer reply.
  a.admin_form.record["company"] = "typed";
  a.admin_resources[AdminResource::Settings] = Json::parse(R"({"items":{"company":"Β"}})");
  open_settings_form(a);
  EXPECT_EQ(a.admin_form.record["company"], "typed");

  // A reply without an object opens the form with that value.
  AdminState b;
  b.admin_resources[AdminResource::Settings] = Json::parse(R"({"items":[]})");
  open_settings_form(b);
  EXPECT_EQ(b.admin_form.kind, AdminResource::Settings);
  EXPECT_EQ(b.admin_form.record, Json::array());
}

TEST(SettingsSave, TitleAndCompanyOnlyWhenTheServerConfirms) {
  TestApp t;
  t->config.company = "Παλιά";
  t->admin.admin_form.kind = AdminResource::Settings;
  t->admin.admin_form.record = Json{{"company", " Νέα  Εταιρεία "}};
  // What save_settings queues when it posts (a client is needed to post; see the session test).
  t->admin.settings_saves.push_back({t->session.session, "Νέα Εταιρεία"});
  t->admin.writes_in_flight = 1;
  t.send(AdminSaved{err(ApiErrorKind::ServerError, "Δεν επιτρέπεται"), AdminWriteKind::Settings, "/settings", {"settings"}});
  poll_worker_results(*t);
  EXPECT_EQ(t->config.company, "Παλιά");
  EXPECT_FALSE(t->ui.window_title);
  EXPECT_EQ(t->admin.admin_error, "Δεν επιτρέπεται");
  EXPECT_TRUE(t->admin.settings_saves.empty());

  // An entry of an earlier session is skipped; the confirmed save of this one applies.
  t->admin.settings_saves.push_back({t->session.session + 7, "Ξένη"});
  t->admin.settings_saves.push_back({t->session.session, "Νέα Εταιρεία"});
  t.send(AdminSaved{Json::parse(R"({"ok":true})"), AdminWriteKind::Settings, "/settings", {}});
  poll_worker_results(*t);
  EXPECT_EQ(t->config.company, "Νέα Εταιρεία");
  ASSERT_TRUE(t->ui.window_title);
  EXPECT_EQ(*t->ui.window_title, "Νέα Εταιρεία · Ορβάντα");
  EXPECT_TRUE(t->admin.settings_saves.empty());
  EXPECT_EQ(t->admin.admin_form.kind, AdminResource::Settings);
  EXPECT_TRUE(t->admin.admin_form.record.is_object()) << "the form keeps the record it posted";

  // The same company again changes no title; clearing it gives the bare program name.
  t->ui.window_title.reset();
  t->admin.settings_saves.push_back({t->session.session, "Νέα Εταιρεία"});
  t.send(AdminSaved{Json::object(), AdminWriteKind::Settings, "/settings", {}});
  poll_worker_results(*t);
  EXPECT_FALSE(t->ui.window_title);
  t->admin.settings_saves.push_back({t->session.session, ""});
  t.send(AdminSaved{Json::object(), AdminWriteKind::Settings, "/settings", {}});
  poll_worker_results(*t);
  EXPECT_EQ(t->ui.window_title, std::optional<std::string>("Ορβάντα"));
  EXPECT_EQ(t->config.company, "");
}

TEST(SettingsSave, NothingWithoutAServer) {
  TestApp t;
  t->config.company = "Παλιά";
  t->admin.admin_form.kind = AdminResource::Settings;
  t->admin.admin_form.record = Json{{"company", "Νέα"}};
  save_settings(*t);
  EXPECT_TRUE(t->admin.settings_saves.empty());
  EXPECT_FALSE(admin_busy(t->admin));
  EXPECT_EQ(t->config.company, "Παλιά");
  EXPECT_FALSE(t->ui.window_title);
}

namespace {
// Logged in, with workers that cannot start: the test gives the server's answers itself.
struct SettingsOnline : TestApp {
  struct Refused {
    Refused() { refuse_worker_threads_for_tests(true); }
    ~Refused() { refuse_worker_threads_for_tests(false); }
  } refused;
  SettingsOnline() {
    app->session.api = new_api_client("https://127.0.0.1:1/orvanta-api", {});
    app->session.logged_in = true;
  }
  void drop_worker_answers() {
    while (app->result_receiver.try_recv()) {
    }
  }
  // «Αποθήκευση» and the server's yes; returns the number of the reload it asks for.
  std::uint64_t save_and_confirm() {
    save_settings(*app);
    drop_worker_answers();
    send(AdminSaved{Json::object(), AdminWriteKind::Settings, "/settings", {"settings"}});
    poll_worker_results(*app);
    drop_worker_answers();
    return app->admin.read_sent[AdminResource::Settings];
  }
};
}  // namespace

TEST(SettingsSave, ASecondSaveSendsTheFirstOnesChangesToo) {
  SettingsOnline t;
  AdminState& a = t->admin;
  a.admin_resources[AdminResource::Settings] = Json::parse(R"({"items":{"company":"Παλιά","default_sl":20,"callback_days":3}})");
  open_settings_form(a);
  a.admin_form.record["company"] = "Νέα";
  t.save_and_confirm();
  EXPECT_EQ(t->ui.window_title, std::optional<std::string>("Νέα · Ορβάντα"));
  // The next frames, before the reload has landed: the form still holds what was saved.
  open_settings_form(a);
  ASSERT_EQ(a.admin_form.kind, AdminResource::Settings);
  EXPECT_EQ(a.admin_form.record["company"], "Νέα");
  a.admin_form.record["callback_days"] = "7";
  Json second = settings_save_body(a.admin_form.record);
  EXPECT_EQ(second["company"], "Νέα") << "the first save is not undone";
  EXPECT_EQ(second["callback_days"], 7);
  t.save_and_confirm();
  EXPECT_EQ(t->ui.window_title, std::optional<std::string>("Νέα · Ορβάντα")) << "the title does not revert";
}

TEST(SettingsSave, TheReloadReplacesTheFormOnlyWhenNothingWasEdited) {
  struct Case {
    const char* what;
    bool edit_after_save;
    bool reload_ok;
    bool stale_reply_first;  // a read sent before the save lands after it
    const char* company_shown;
  };
  const Case cases[] = {
      {"untouched", false, true, false, "Από τον διακομιστή"},
      {"edited since the save", true, true, false, "Ξανά"},
      {"reload failed", false, false, false, "Νέα"},
      {"older read lands first", false, true, true, "Από τον διακομιστή"},
  };
  for (const auto& c : cases) {
    SettingsOnline t;
    AdminState& a = t->admin;
    a.admin_resources[AdminResource::Settings] = Json::parse(R"({"items":{"company":"Παλιά","pb_password":""}})");
    open_settings_form(a);
    std::uint64_t older = 0;
    if (c.stale_reply_first) {
      load_resources(a, job_context(*t), {AdminResource::Settings});  // «⟳ Ανανέωση» before the save
      older = a.read_sent[AdminResource::Settings];
    }
    a.admin_form.record["company"] = "Νέα";
    a.admin_form.record["pb_password"] = "μυστικό";
    std::uint64_t reload = t.save_and_confirm();
    EXPECT_EQ(a.admin_form.record["pb_password"], "") << c.what << ": a stored password is not kept in the form";
    if (c.edit_after_save) a.admin_form.record["company"] = "Ξανά";
    if (c.stale_reply_first) {
      t.send(AdminLoaded{"settings", Json::parse(R"({"items":{"company":"Παλιά"}})"), older});
      poll_worker_results(*t);
      a.admin_form.kind.reset();  // even a form closed meanwhile does not reopen from that reply
      open_settings_form(a);
      EXPECT_FALSE(a.admin_form.kind) << c.what;
    }
    if (c.reload_ok)
      t.send(AdminLoaded{"settings", Json::parse(R"({"items":{"company":"Από τον διακομιστή","pb_password":"x"}})"),
                         reload});
    else
      t.send(AdminLoaded{"settings", err(ApiErrorKind::ServerError, "HTTP 502"), reload});
    poll_worker_results(*t);
    open_settings_form(a);
    ASSERT_EQ(a.admin_form.kind, AdminResource::Settings) << c.what;
    EXPECT_EQ(a.admin_form.record["company"], c.company_shown) << c.what;
    EXPECT_EQ(a.admin_form.record["pb_password"], "") << c.what;
  }
}
