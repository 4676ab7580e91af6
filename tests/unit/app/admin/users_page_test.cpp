/*
 * Exercises the user account page from the typed form to the outgoing request. A record without an
 * id, or with a null one, counts as new, and that decides whether its name is checked and a
 * password required. user_form_check turns a record and password into a message or nothing, while
 * user_form_save works on the shared AdminState and either yields a write or leaves the error
 * there. Table rows and form boxes are tested apart because they treat missing members
 * differently.
 */
#include <gtest/gtest.h>

#include "base/text_helpers.h"
#include "app/admin/users_page.h"

TEST(UsersPage, ValidUsernameOnBytes) {
  // ASCII letters, digits, dot, underscore and hyphen pass. One accented letter, as in café, is
  // enough to fail a name, since its UTF-8 bytes fall outside that set. The 3-64 length limit is
  // tested with user_form_check below.
  const std::pair<const char*, bool> cases[] = {
      {"maria", true},      {"g.nikolaou", true}, {"A_b-9.", true},  {"", true},
      {"μαρία", false},     {"café", false},      {"a b", false},    {"a@b", false},
      {"a/b", false},       {"a\tb", false},      {"ΑΒΓ", false},    {"a+b", false},
  };
  for (const auto& [name, ok] : cases) EXPECT_EQ(valid_username(name), ok) << name;
}

TEST(UsersPage, PasswordLengthInCharacters) {
  // These Greek letters take two bytes each, so eight characters make 16 bytes. Counting bytes
  // would let a four-letter Greek password meet a minimum of eight.
  EXPECT_EQ(std::string("αβγδεζηθ").size(), 16u);
  EXPECT_EQ(utf8_length("αβγδεζηθ"), 8u);
  EXPECT_EQ(utf8_length(""), 0u);
  // One, one, three and four bytes: nine bytes in total but four characters.
  EXPECT_EQ(utf8_length("ab€😀"), 4u);
}

TEST(UsersPage, Checks) {
  const std::string n64(64, 'a');
  const std::string n65(65, 'a');
  const char* fill = "Συμπληρώστε το όνομα χρήστη";
  const char* shape = "Όνομα χρήστη: 3-64 λατινικοί χαρακτήρες, αριθμοί ή . _ -";
  const char* need = "Συμπληρώστε τον κωδικό";
  const char* short8 = "Ο κωδικός πρέπει να έχει τουλάχιστον 8 χαρακτήρες";
  struct Case {
    Json record;
    std::string password;
    const char* message;  // nullptr: passes
  };
  // The name is trimmed before it is measured: three spaces count as not filled in, and " ab " is
  // two characters, one short of the minimum. The password is not trimmed, so eight spaces pass,
  // and seven Greek letters fail although they take 14 bytes.
  const Case cases[] = {
      {{{"username", ""}}, "", fill},
      {{{"username", "   "}}, "secret123", fill},
      {{{"username", " ab "}}, "secret123", shape},
      {{{"username", "μαρία"}}, "secret123", shape},
      {{{"username", "ab.c d"}}, "secret123", shape},
      {{{"username", n64}}, "secret123", nullptr},
      {{{"username", n65}}, "secret123", shape},
      {{{"username", "bob"}}, "", need},
      {{{"username", "bob"}}, "1234567", short8},
      {{{"username", "bob"}}, "αβγδεζη", short8},
      {{{"username", "bob"}}, "αβγδεζηθ", nullptr},
      {{{"username", "bob"}, {"id", nullptr}}, "", need},
      // A stored account keeps its password when none is typed; its name is not checked.
      {{{"username", "παλιός χρήστης"}, {"id", 4}}, "", nullptr},
      {{{"username", "x"}, {"id", 4}}, "short", short8},
      {{{"username", "x"}, {"id", 4}}, "        ", nullptr},
  };
  for (const auto& c : cases) {
    auto m = user_form_check(c.record, c.password);
    if (c.message)
      EXPECT_EQ(m.value_or("(passes)"), c.message) << c.record.dump() << " / " << c.password;
    else
      EXPECT_FALSE(m) << c.record.dump() << " / " << c.password << ": " << *m;
  }
}

TEST(UsersPage, SaveBodies) {
  Json fresh = new_user_record();
  EXPECT_EQ(fresh.dump(), R"({"can_act":false,"enabled":true,"name":"","username":""})");
  EXPECT_TRUE(user_is_new(fresh));
  fresh["username"] = "  bob.k  ";
  fresh["name"] = "Βασίλης Κ.";
  // A new account's user name is trimmed on saving, but the spaces around the password are part of
  // it and are sent as typed.
  EXPECT_EQ(user_save_body(fresh, " αβγδεζηθ ").dump(),
            R"({"can_act":false,"enabled":true,"name":"Βασίλης Κ.","password":" αβγδεζηθ ","username":"bob.k"})");

  // A stored account: the user name as stored, no password member unless one was typed.
  Json stored = Json::parse(R"({"id":2,"username":" g.nikolaou ","name":"Γ","enabled":false,"can_act":true,
    "last_login":"2026-12-14 17:45:03","password":"never sent back"})");
  EXPECT_FALSE(user_is_new(stored));
  // The password member that came with the record is dropped, while members the form does not
  // edit, such as last_login, go back unchanged.
  EXPECT_EQ(user_save_body(stored, "").dump(),
            R"({"can_act":true,"enabled":false,"id":2,"last_login":"2026-12-14 17:45:03","name":"Γ",)"
            R"("username":" g.nikolaou "})");
  EXPECT_EQ(user_save_body(stored, "νέος κωδικός").dump(),
            R"({"can_act":true,"enabled":false,"id":2,"last_login":"2026-12-14 17:45:03","name":"Γ",)"
            R"("password":"νέος κωδικός","username":" g.nikolaou "})");
}

TEST(UsersPage, SaveFromTheForm) {
  AdminState a;
  // A success line left by an earlier save; the refused save below must clear it so that it does
  // not stand beside the error.
  a.admin_ok = "Αποθηκεύτηκε.";
  a.admin_form.kind = AdminResource::Users;
  a.admin_form.record = new_user_record();
  a.admin_form.record["username"] = "bob";
  a.admin_form.password_input = "1234567";
  EXPECT_FALSE(user_form_save(a));
  EXPECT_EQ(a.admin_error, "Ο κωδικός πρέπει να έχει τουλάχιστον 8 χαρακτήρες");
  EXPECT_EQ(a.admin_ok, "");
  EXPECT_EQ(a.admin_form.password_input, "1234567") << "the form stays as typed";
  // A refused form starts no write, so the count of writes in flight must not move.
  EXPECT_EQ(a.writes_in_flight, 0);

  a.admin_form.password_input = "12345678";
  auto w = user_form_save(a);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->path, "/users");
  EXPECT_EQ(w->reload, std::vector{AdminResource::Users});
  EXPECT_EQ(w->body.dump(), R"({"can_act":false,"enabled":true,"name":"","password":"12345678","username":"bob"})");
}

TEST(UsersPage, RowsBoxesAndCaptions) {
  struct Case {
    const char* item;
    const char* state;
    bool enabled;
    const char* can_act;
    const char* last_login;
    std::optional<std::int64_t> id;
  };
  // The flags need a real JSON true: the text "true" and the number 1 both read as off. A
  // last_login that is not a date is shown as it came.
  const Case cases[] = {
      {R"({"id":1,"enabled":true,"can_act":true,"last_login":"2026-12-15 08:02:11"})", "Ενεργός", true, "✓ Ναι",
       "15/12/2026 08:02:11", 1},
      {R"({"id":2,"enabled":false,"can_act":false,"last_login":"ποτέ"})", "Ανενεργός", false, "–", "ποτέ", 2},
      {R"({"enabled":"true","can_act":1})", "Ανενεργός", false, "–", "", {}},
      {R"({"id":"3"})", "Ανενεργός", false, "–", "", {}},
  };
  for (const auto& c : cases) {
    auto rows = user_rows(Json::array({Json::parse(c.item)}));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].state, c.state) << c.item;
    EXPECT_EQ(rows[0].enabled, c.enabled) << c.item;
    EXPECT_EQ(rows[0].can_act, c.can_act) << c.item;
    EXPECT_EQ(rows[0].last_login, c.last_login) << c.item;
    EXPECT_EQ(rows[0].id, c.id) << c.item;
  }
  auto rows = user_rows(Json::parse(R"([{"username":"%s##","name":"###Μαρία"}])"));
  EXPECT_EQ(rows[0].username, "%s##");
  EXPECT_EQ(rows[0].name, "###Μαρία");

  // The form box and the table row differ on a missing or odd enabled member: the box is ticked,
  // while user_rows shows the account as inactive. A can_act that is not a boolean reads as off in
  // both.
  EXPECT_TRUE(user_enabled_box(Json::parse("{}")));
  EXPECT_TRUE(user_enabled_box(Json::parse(R"({"enabled":"no"})")));
  EXPECT_FALSE(user_enabled_box(Json::parse(R"({"enabled":false})")));
  EXPECT_FALSE(user_can_act_box(Json::parse(R"({"can_act":"yes"})")));
  EXPECT_TRUE(user_can_act_box(Json::parse(R"({"can_act":true})")));
  EXPECT_EQ(password_caption(true), "Κωδικός (τουλάχιστον 8 χαρακτήρες)");
  EXPECT_EQ(password_caption(false), "Νέος κωδικός (κενό = χωρίς αλλαγή)");
}
