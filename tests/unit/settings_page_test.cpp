// The server settings form: what a save sends, how numbers read, the company name and
// window title that follow a confirmed save, and opening the form from the cache.
#include <gtest/gtest.h>

#include "app/admin/settings_page.h"
#include "app/dispatch.h"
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
  EXPECT_TRUE(a.admin_form.kind.empty()) << "nothing cached yet";
  a.admin_resources["settings"] =
      Json::parse(R"({"items":{"company":"Α","pb_password":"leaked","pb2_password":"also","pb_password_set":"1"}})");
  open_settings_form(a);
  EXPECT_EQ(a.admin_form.kind, "settings");
  EXPECT_EQ(a.admin_form.record, Json::parse(R"({"company":"Α","pb_password":"","pb2_password":"","pb_password_set":"1"})"));
  EXPECT_EQ(settings_save_body(a.admin_form.record), Json::parse(R"({"company":"Α"})"))
      << "a password the server sent back is never sent again";

  // An open form is never replaced by a newer reply.
  a.admin_form.record["company"] = "typed";
  a.admin_resources["settings"] = Json::parse(R"({"items":{"company":"Β"}})");
  open_settings_form(a);
  EXPECT_EQ(a.admin_form.record["company"], "typed");

  // A reply without an object opens the form with that value.
  AdminState b;
  b.admin_resources["settings"] = Json::parse(R"({"items":[]})");
  open_settings_form(b);
  EXPECT_EQ(b.admin_form.kind, "settings");
  EXPECT_EQ(b.admin_form.record, Json::array());
}

TEST(SettingsSave, TitleAndCompanyOnlyWhenTheServerConfirms) {
  TestApp t;
  t->config.company = "Παλιά";
  t->admin.admin_form.kind = "settings";
  t->admin.admin_form.record = Json{{"company", " Νέα  Εταιρεία "}};
  // What save_settings queues when it posts (a client is needed to post; see the session test).
  t->admin.settings_saves.push_back({t->session.session, "Νέα Εταιρεία"});
  t->admin.writes_in_flight = 1;
  t.send(AdminSaved{err(ApiErrorKind::ServerError, "Δεν επιτρέπεται"), "/settings", {"settings"}});
  poll_worker_results(*t);
  EXPECT_EQ(t->config.company, "Παλιά");
  EXPECT_FALSE(t->ui.window_title);
  EXPECT_EQ(t->admin.admin_error, "Δεν επιτρέπεται");
  EXPECT_TRUE(t->admin.settings_saves.empty());

  // An entry of an earlier session is skipped; the confirmed save of this one applies.
  t->admin.settings_saves.push_back({t->session.session + 7, "Ξένη"});
  t->admin.settings_saves.push_back({t->session.session, "Νέα Εταιρεία"});
  t.send(AdminSaved{Json::parse(R"({"ok":true})"), "/settings", {}});
  poll_worker_results(*t);
  EXPECT_EQ(t->config.company, "Νέα Εταιρεία");
  ASSERT_TRUE(t->ui.window_title);
  EXPECT_EQ(*t->ui.window_title, "Νέα Εταιρεία · Ορβάντα");
  EXPECT_TRUE(t->admin.settings_saves.empty());
  EXPECT_TRUE(t->admin.admin_form.kind.empty());
  EXPECT_TRUE(t->admin.admin_form.record.is_object()) << "the record stays for the form to reopen";

  // The same company again changes no title; clearing it gives the bare program name.
  t->ui.window_title.reset();
  t->admin.settings_saves.push_back({t->session.session, "Νέα Εταιρεία"});
  t.send(AdminSaved{Json::object(), "/settings", {}});
  poll_worker_results(*t);
  EXPECT_FALSE(t->ui.window_title);
  t->admin.settings_saves.push_back({t->session.session, ""});
  t.send(AdminSaved{Json::object(), "/settings", {}});
  poll_worker_results(*t);
  EXPECT_EQ(t->ui.window_title, std::optional<std::string>("Ορβάντα"));
  EXPECT_EQ(t->config.company, "");
}

TEST(SettingsSave, NothingWithoutAServer) {
  TestApp t;
  t->config.company = "Παλιά";
  t->admin.admin_form.kind = "settings";
  t->admin.admin_form.record = Json{{"company", "Νέα"}};
  save_settings(*t);
  EXPECT_TRUE(t->admin.settings_saves.empty());
  EXPECT_FALSE(admin_busy(t->admin));
  EXPECT_EQ(t->config.company, "Παλιά");
  EXPECT_FALSE(t->ui.window_title);
}
