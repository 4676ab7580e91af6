// The caller-name sources: the status line, the database kind's port, the notes, the
// editors, the test request and the test reply.
#include <gtest/gtest.h>

#include "app/admin/phonebook.h"

// The status is cut at its bars and the first field, read case-sensitively, picks the form. "off"
// needs exactly one more field, which may be empty, "error" exactly two and "ok" at least three.
// So "off|" gives a line while "off" and "off|a|b" do not, and "ok|t|5" is one field short.
TEST(PbStatus, Lines) {
  struct Case {
    const char* status;
    // Used only in the line of an "ok" status. A value that is not known, such as "weekly", reads
    // as every 10 minutes, just like an empty one.
    const char* refresh;
    const char* line;  // nullptr: no line
    NoteTone tone;
    // Whatever follows the fourth bar of an "ok" status, further bars included: "ok|t|5|7|a|b"
    // warns "a|b", and a closing bar with nothing after it warns nothing.
    const char* warning;
  };
  const Case cases[] = {
      {"off|", "", "Καμία πηγή σε χρήση – τα ονόματα δεν εμφανίζονται", NoteTone::Subtitle, ""},
      {"off|anything", "1h", "Καμία πηγή σε χρήση – τα ονόματα δεν εμφανίζονται", NoteTone::Subtitle, ""},
      {"off", "", nullptr, NoteTone::Subtitle, ""},
      {"off|a|b", "", nullptr, NoteTone::Subtitle, ""},
      {"error|03:00|login failed", "", "Τελευταία ενημέρωση 03:00 απέτυχε: login failed", NoteTone::Error, ""},
      {"error|03:00|a|b", "", nullptr, NoteTone::Subtitle, ""},  // a message holding a bar shows nothing
      {"ok|14/12 03:00|1200|1850", "night", "Ονόματα ενημερώθηκαν 14/12 03:00: 1200 εγγραφές, 1850 αριθμοί · ανανέωση μία φορά τη νύχτα (03:00)",
       NoteTone::Subtitle, ""},
      {"ok|t|5|7|προσοχή: 3 διπλοί", "1h", "Ονόματα ενημερώθηκαν t: 5 εγγραφές, 7 αριθμοί · ανανέωση κάθε ώρα",
       NoteTone::Subtitle, "προσοχή: 3 διπλοί"},
      {"ok|t|5|7|a|b", "", "Ονόματα ενημερώθηκαν t: 5 εγγραφές, 7 αριθμοί · ανανέωση κάθε 10 λεπτά", NoteTone::Subtitle, "a|b"},
      {"ok|t|5|7|", "weekly", "Ονόματα ενημερώθηκαν t: 5 εγγραφές, 7 αριθμοί · ανανέωση κάθε 10 λεπτά", NoteTone::Subtitle, ""},
      {"ok|t|5", "", nullptr, NoteTone::Subtitle, ""},
      {"OK|t|5|7", "", nullptr, NoteTone::Subtitle, ""},
      {"", "", nullptr, NoteTone::Subtitle, ""},
  };
  for (const auto& c : cases) {
    PbStatusLine s = pb_status_line(c.status, c.refresh);
    // Cases without a line stop here, so their tone and warning are fillers that are not compared.
    if (!c.line) {
      EXPECT_FALSE(s.line) << c.status;
      continue;
    }
    // Must be an ASSERT, because the next lines dereference the optional.
    ASSERT_TRUE(s.line) << c.status;
    EXPECT_EQ(s.line->text, c.line) << c.status;
    EXPECT_EQ(s.line->tone, c.tone) << c.status;
    EXPECT_EQ(s.warning, c.warning) << c.status;
  }
}

// Switching the kind replaces the port when it is missing, empty or the usual port of the kind
// being left. A port typed by hand survives: 1500 stays 1500, and 33060 stays because the whole
// text is compared, not its start.
TEST(PbType, PortFollowsOnlyAnUsualPort) {
  struct Case {
    const char* record;
    // The kind being chosen: true for MySQL, false for SQL Server.
    bool mysql;
    const char* type;
    const char* port;
  };
  const Case cases[] = {
      {R"({"pb_type":"mssql","pb_port":"1433"})", true, "mysql", "3306"},
      {R"({"pb_type":"mssql","pb_port":""})", true, "mysql", "3306"},
      {R"({"pb_type":"mssql"})", true, "mysql", "3306"},
      {R"({"pb_type":"mssql","pb_port":"1500"})", true, "mysql", "1500"},
      {R"({"pb_type":"mysql","pb_port":"3306"})", false, "mssql", "1433"},
      {R"({"pb_type":"mysql","pb_port":"1433"})", false, "mssql", "1433"},
      {R"({"pb_type":"mysql","pb_port":"33060"})", false, "mssql", "33060"},
      // Choosing the kind already shown changes nothing: an empty type stays empty.
      {R"({"pb_type":"","pb_port":"3306"})", false, "", "3306"},
      {R"({"pb_type":"mysql","pb_port":"1433"})", true, "mysql", "1433"},
  };
  for (const auto& c : cases) {
    Json r = Json::parse(c.record);
    // Edits the record in place, so the type and port are read back from the same object.
    choose_pb_type(r, c.mysql);
    EXPECT_EQ(r.value("pb_type", ""), c.type) << c.record;
    EXPECT_EQ(r.value("pb_port", ""), c.port) << c.record;
  }
}

// The text and the selection treat an unknown value differently. Empty means 10 minutes for both,
// but "2h" is described as every 10 minutes while the "10m" choice stays unselected.
TEST(PbRefresh, TextsAndSelection) {
  EXPECT_EQ(pb_refresh_text("night"), "μία φορά τη νύχτα (03:00)");
  EXPECT_EQ(pb_refresh_text("1h"), "κάθε ώρα");
  EXPECT_EQ(pb_refresh_text(""), "κάθε 10 λεπτά");
  EXPECT_EQ(pb_refresh_text("2h"), "κάθε 10 λεπτά");
  EXPECT_TRUE(pb_refresh_selected("", "10m"));
  EXPECT_FALSE(pb_refresh_selected("", "1h"));
  EXPECT_FALSE(pb_refresh_selected("2h", "10m"));
  EXPECT_TRUE(pb_refresh_selected("night", "night"));
}

// Without the second flag both notes carry the same text, and with the first one set as well the
// tone rises to Error. The field lists depend on the database kind and on whether a password is
// already stored.
TEST(PbNotesAndFields, ByStateAndKind) {
  EXPECT_EQ(phonebook_use_note(true, true).text, "✓ ελέγχθηκε – σε χρήση");
  EXPECT_EQ(phonebook_use_note(true, true).tone, NoteTone::Success);
  EXPECT_EQ(phonebook_use_note(false, true).tone, NoteTone::Subtitle);
  EXPECT_EQ(phonebook_use_note(true, false).tone, NoteTone::Error);
  // Compares the text alone; the tone for two false flags is left open here.
  EXPECT_EQ(phonebook_use_note(false, false).text, phonebook_use_note(true, false).text);

  auto ms = phonebook_db_fields(Json::parse(R"({"pb_type":"MYSQL"})"));
  // The fields are then read by position, up to index 8, so a wrong size has to end the test
  // before any indexing.
  ASSERT_EQ(ms.size(), 9u);
  EXPECT_EQ(ms[1].key, "pb_port");
  EXPECT_EQ(ms[1].placeholder, "1433") << "only \"mysql\" exactly is MySQL";
  EXPECT_EQ(ms[1].width, 80);
  EXPECT_EQ(ms[0].help, "IP ή όνομα (με named instance: διακομιστής\\INSTANCE)");
  EXPECT_TRUE(ms[8].password);
  EXPECT_EQ(ms[8].placeholder, "") << "no stored password";
  // An exact "mysql" changes the port's placeholder and help and the help of other fields. A
  // stored-password flag of "1" turns the empty password placeholder into a hint that typing is
  // needed only for a change.
  auto my = phonebook_db_fields(Json::parse(R"({"pb_type":"mysql","pb_password_set":"1"})"));
  EXPECT_EQ(my[1].placeholder, "3306");
  EXPECT_EQ(my[1].help, "συνήθως 3306");
  EXPECT_EQ(my[3].help, "π.χ. vw_phonebook");
  EXPECT_EQ(my[8].placeholder, "αποθηκευμένος – πληκτρολογήστε μόνο για αλλαγή");
  // The CSV part reads its own flag under the pb2_ prefix, separate from the database part's.
  auto csv = phonebook_csv_fields(Json::parse(R"({"pb2_password_set":"yes"})"));
  ASSERT_EQ(csv.size(), 4u);
  // Each pair of backslashes in the literal is one in the text, so the help shows a share path
  // that starts with two.
  EXPECT_EQ(csv[0].help, "\\\\διακομιστής\\φάκελος");
  EXPECT_EQ(csv[3].placeholder, "") << "only \"1\" says a password is stored";
  EXPECT_EQ(phonebook_csv_fields(Json::parse(R"({"pb2_password_set":1})"))[3].placeholder,
            "αποθηκευμένος – πληκτρολογήστε μόνο για αλλαγή")
      << "read as text, the number 1 says so too";
}

// Keys starting with pb_ or pb2_ go out as text: the number 1433 becomes "1433" and null becomes
// "". The status and the stored-password and tested flags stay behind, and so does "pbx", which
// lacks the underscore. An empty password is sent here, whereas settings_save_body leaves it out.
TEST(PbTestBody, CallerNameKeysAsTextWithEmptyPasswords) {
  Json record = Json::parse(R"({"pb_server":"sql1","pb_port":1433,"pb_password":"","pb2_password":"pw","pb_on":"1",
    "pb_tested_ok":"1","pb2_password_set":"1","pb_status":"ok|a|1|2","pb_refresh":null,"company":"Α","default_sl":20,
    "pbx":"no","pb2_share":"\\\\h\\s"})");
  EXPECT_EQ(phonebook_test_body(record),
            Json::parse(R"({"pb2_password":"pw","pb2_share":"\\\\h\\s","pb_on":"1","pb_password":"","pb_port":"1433",
                            "pb_refresh":"","pb_server":"sql1"})"));
  // A null record still gives an object, not null.
  EXPECT_EQ(phonebook_test_body(Json()), Json::object());
}

namespace {
// Gives the reply tests an open settings form, the kind of form into which the tested flags are
// written.
AdminState settings_form(const char* record) {
  AdminState a;
  a.admin_form.kind = AdminResource::Settings;
  a.admin_form.record = Json::parse(record);
  return a;
}
}  // namespace

// The database and CSV parts are judged apart, so one reply can fill both the success and the
// error line. An error that is present and not null fails its part, even when it is false or empty
// or when a row count came with it. Each error gets its source as a prefix just once: "MS-SQL:
// MS-SQL: timeout" is shown as "MS-SQL: timeout". Server names are cut before the bracket, and a
// doubled "MySQL" is reduced to one.
TEST(PbTestReply, ResultLinesErrorsAndFlags) {
  struct Case {
    const char* what;
    const char* record;
    const char* reply;
    const char* ok;
    const char* error;
    // Expected flags after the reply: "1" for a part that passed, "" both for one that failed and
    // for one that was not tested.
    const char* db_flag;
    const char* csv_flag;
  };
  const Case cases[] = {
      {"the sample form of the database part", R"({"pb_type":"mssql"})",
       R"({"server":"Microsoft SQL Server 2019 (RTM) - 15.0","sql_error":null,"rows":null,"read":50,"sql_numbers":80,
           "seconds":1.5,"numbers":80,"sample":[{"number":"2101","name":"Α"},{"number":"2102","name":"Β"}]})",
       "✓ Έλεγχος OK σε 1.5″ · MS-SQL Microsoft SQL Server 2019: view και στήλες OK, δείγμα 50 εγγραφών → 80 αριθμοί "
       "(όλες διαβάζονται στην ανανέωση) · αριθμοί στον έλεγχο: 80 · π.χ. 2101 → Α, 2102 → Β",
       "", "1", ""},
      {"a database error and a good CSV part", R"({"pb_type":"mysql"})",
       R"({"server":"MySQL 8","sql_error":"MySQL: Access denied","csv_rows":10,"csv_numbers":12,"csv_new":2,
           "csv_error":null,"seconds":2,"numbers":12})",
       "✓ Έλεγχος OK σε 2″ · CSV: 10 επαφές, 12 αριθμοί (2 νέοι) · αριθμοί στον έλεγχο: 12", "✗ MySQL: Access denied", "",
       "1"},
      {"both errors", "{}",
       R"({"server":"x","sql_error":"MS-SQL: MS-SQL: timeout","csv_rows":0,"csv_error":"share not found"})", "",
       "✗ MS-SQL: timeout · ✗ CSV: share not found", "", ""},
      {"rows counted, server names cut", R"({"pb_type":"mysql"})",
       R"({"server":"MySQL MySQL 8.0.36 (Ubuntu) x","rows":1200,"sql_numbers":1850,"seconds":0.4,"numbers":1850})",
       "✓ Έλεγχος OK σε 0.4″ · MySQL 8.0.36: 1200 εγγραφές, 1850 αριθμοί · αριθμοί στον έλεγχο: 1850", "", "1", ""},
      {"an error that is not text still counts", "{}", R"({"server":"s","sql_error":false,"csv_rows":null})", "",
       "✗ MS-SQL: false", "", ""},
      {"an empty error text still counts", "{}", R"({"server":"s","sql_error":"","rows":1})", "", "✗ MS-SQL: ", "", ""},
      {"nothing tested", "{}", R"({"seconds":1})", "", "", "", ""},
      {"not an object", "{}", "[1,2,3]", "", "", "", ""},
  };
  for (const auto& c : cases) {
    AdminState a = settings_form(c.record);
    // An old message is planted so that the cases expecting "" prove that a reply clears it.
    a.admin_ok = "old";
    apply_phonebook_test_reply(a, Json::parse(c.reply));
    EXPECT_EQ(a.admin_ok, c.ok) << c.what;
    EXPECT_EQ(a.admin_error, c.error) << c.what;
    // Indexing a missing key would insert null, which does not equal "", so this also proves that
    // the flag was written.
    EXPECT_EQ(a.admin_form.record["pb_tested_ok"], c.db_flag) << c.what;
    EXPECT_EQ(a.admin_form.record["pb2_tested_ok"], c.csv_flag) << c.what;
  }
}

// The messages appear whatever form is open, but the flags go only into a settings form.
TEST(PbTestReply, LateReplyWritesNoFlagsIntoAnotherForm) {
  AdminState a;
  a.admin_form.kind = AdminResource::Schedules;
  a.admin_form.record = Json::parse(R"({"name":"Δευτέρα"})");
  apply_phonebook_test_reply(a, Json::parse(R"({"server":"s","rows":1,"seconds":1,"numbers":1})"));
  // The whole record is compared, so a single added key would show.
  EXPECT_EQ(a.admin_form.record, Json::parse(R"({"name":"Δευτέρα"})"));
  // No "pb_type" reads as SQL Server, and the absent sql_numbers leaves its place empty, hence the
  // two spaces.
  EXPECT_EQ(a.admin_ok, "✓ Έλεγχος OK σε 1″ · MS-SQL s: 1 εγγραφές,  αριθμοί · αριθμοί στον έλεγχο: 1");

  AdminState closed;  // the form was closed by entering another page
  apply_phonebook_test_reply(closed, Json::parse(R"({"csv_rows":3,"seconds":1})"));
  // Writing a key into a null record would turn it into an object, and the closed form would then
  // hold data again.
  EXPECT_TRUE(closed.admin_form.record.is_null());
  EXPECT_FALSE(closed.admin_ok.empty());
}
