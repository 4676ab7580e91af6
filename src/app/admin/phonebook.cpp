/*
 * Prepares the editor rows, notes and status line of the two caller-name sources, and carries a
 * connection test from request to result. Everything is read from the settings record, where "pb_"
 * keys belong to the database and "pb2_" keys to the CSV file. The database kind in "pb_type"
 * picks the hints, the usual port and the label in test results. A test takes its body from
 * phonebook_test_body, and apply_phonebook_test_reply then writes the banners and both tested
 * flags back into the open form.
 */
#include "app/admin/phonebook.h"

#include "app/admin/phonebook_lines.h"
#include "model/format.h"

namespace {
// Stands in an empty password box once the record's flag says a password is stored; the rows carry
// only this hint, not the password.
constexpr std::string_view kStoredPassword = "αποθηκευμένος – πληκτρολογήστε μόνο για αλλαγή";

bool text_is(const Json& record, std::string_view key, std::string_view value) {
  return json_text(member(record, key)) == value;
}

// Splits at the first `count` bars; the last field keeps any further ones.
std::vector<std::string_view> split_bars(std::string_view s, std::size_t count) {
  std::vector<std::string_view> fields;
  // At most `count` cuts give at most count + 1 fields: with 3, "ok|a|b|5|w" becomes "ok", "a",
  // "b" and "5|w".
  while (fields.size() < count) {
    auto bar = s.find('|');
    if (bar == std::string_view::npos) break;
    fields.push_back(s.substr(0, bar));
    s.remove_prefix(bar + 1);
  }
  // The rest is pushed even when empty, so f[0] exists for an empty status too. The fields are
  // views into the caller's text and must not outlive it.
  fields.push_back(s);
  return fields;
}
}  // namespace

bool phonebook_is_mysql(const Json& record) { return text_is(record, "pb_type", "mysql"); }

std::vector<PhonebookField> phonebook_db_fields(const Json& record) {
  bool mysql = phonebook_is_mysql(record);
  bool stored = text_is(record, "pb_password_set", "1");
  // The password row spells out the default width 340 because the password flag comes after it in
  // the aggregate. All texts are literals or constants, so the views stay valid when the record
  // changes.
  return {
      {"pb_server", "Διακομιστής", "192.168.1.20",
       mysql ? "IP ή όνομα" : "IP ή όνομα (με named instance: διακομιστής\\INSTANCE)"},
      {"pb_port", "Θύρα", mysql ? "3306" : "1433", mysql ? "συνήθως 3306" : "συνήθως 1433", 80},
      {"pb_database", "Βάση δεδομένων", "", ""},
      {"pb_view", "View", "", mysql ? "π.χ. vw_phonebook" : "π.χ. vPhoneBook ή dbo.vPhoneBook"},
      {"pb_user", "Χρήστης", "", "καλύτερα χρήστης μόνο για ανάγνωση του view"},
      {"pb_name_col", "Στήλη ονόματος", "Name",
       "μία στήλη, ή περισσότερες με κόμμα που ενώνονται, π.χ. Lastname, Firstname"},
      {"pb_number_cols", "Στήλες αριθμών", "", "χωρισμένες με κόμμα· μια στήλη μπορεί να έχει πολλούς αριθμούς με ; ή ,"},
      {"pb_extra_col", "Επιπλέον στήλη", "", "προαιρετικά, π.χ. κατηγορία πελάτη (αποθηκεύεται μαζί με το όνομα)"},
      {"pb_password", "Κωδικός", stored ? kStoredPassword : std::string_view(), "", 340, true},
  };
}

std::vector<PhonebookField> phonebook_csv_fields(const Json& record) {
  bool stored = text_is(record, "pb2_password_set", "1");
  return {
      {"pb2_share", "Κοινόχρηστος φάκελος", "\\\\192.168.1.20\\phonebook", "\\\\διακομιστής\\φάκελος"},
      {"pb2_path", "Αρχείο", "content.csv", "μέσα στον φάκελο· στήλες Lastname, Firstname, Company και τηλέφωνα"},
      {"pb2_user", "Χρήστης Windows", "", "λογαριασμός μόνο για ανάγνωση (ή ΤΟΜΕΑΣ\\χρήστης)"},
      {"pb2_password", "Κωδικός Windows", stored ? kStoredPassword : std::string_view(), "", 340, true},
  };
}

void choose_pb_type(Json& record, bool mysql) {
  // A record without "mysql" already counts as MS-SQL, so choosing MS-SQL there leaves both the
  // type and the port untouched.
  if (!record.is_object() || phonebook_is_mysql(record) == mysql) return;
  record["pb_type"] = mysql ? "mysql" : "mssql";
  std::string port = json_text(member(record, "pb_port"));
  // Only an empty or usual port follows the kind: 1433 becomes 3306 on a switch to MySQL, while a
  // hand-typed 3307 stays.
  if (port.empty() || port == "1433" || port == "3306") record["pb_port"] = mysql ? "3306" : "1433";
}

std::string_view pb_refresh_text(std::string_view value) {
  for (const auto& c : PB_REFRESH_CHOICES)
    if (c.value == value) return c.text;
  return PB_REFRESH_CHOICES[0].text;
}

bool pb_refresh_selected(std::string_view current, std::string_view choice) {
  // An empty value selects the first choice, in step with the text pb_refresh_text falls back to.
  return current == choice || (current.empty() && choice == PB_REFRESH_CHOICES[0].value);
}

ToneText phonebook_use_note(bool on, bool tested) {
  if (tested && on) return {"✓ ελέγχθηκε – σε χρήση", NoteTone::Success};
  if (tested) return {"✓ ελέγχθηκε – εκτός χρήσης", NoteTone::Subtitle};
  // An untested source gets this note whether it is ticked or not.
  return {"δεν χρησιμοποιείται μέχρι να περάσει τον «Έλεγχος σύνδεσης» με τις τρέχουσες τιμές και να γίνει «Αποθήκευση»",
          NoteTone::Error};
}

// The first word and the number of fields together decide the form: "off|…", "error|time|message"
// or "ok|time|entries|numbers", the last with an optional "|warning". A status that fits none
// leaves the line unset.
PbStatusLine pb_status_line(std::string_view status, std::string_view refresh) {
  PbStatusLine out;
  auto f = split_bars(status, 3);
  if (f.size() == 2 && f[0] == "off") {
    out.line = ToneText{"Καμία πηγή σε χρήση – τα ονόματα δεν εμφανίζονται", NoteTone::Subtitle};
  } else if (f.size() == 3 && f[0] == "error") {
    out.line = ToneText{"Τελευταία ενημέρωση " + std::string(f[1]) + " απέτυχε: " + std::string(f[2]), NoteTone::Error};
  } else if (f.size() == 4 && f[0] == "ok") {
    std::string_view numbers = f[3];
    // The fourth field may still hold the warning: "72|slow" gives 72 numbers and the warning
    // "slow". Further bars stay inside the warning.
    auto bar = numbers.find('|');
    if (bar != std::string_view::npos) {
      out.warning = std::string(numbers.substr(bar + 1));
      numbers = numbers.substr(0, bar);
    }
    out.line = ToneText{"Ονόματα ενημερώθηκαν " + std::string(f[1]) + ": " + std::string(f[2]) + " εγγραφές, " +
                            std::string(numbers) + " αριθμοί · ανανέωση " + std::string(pb_refresh_text(refresh)),
                        NoteTone::Subtitle};
  }
  return out;
}

Json phonebook_test_body(const Json& record) {
  Json body = Json::object();
  for (const auto& [key, value] : as_obj(record).items()) {
    // Both prefixes are needed, since "pb2_share" does not start with "pb_".
    if (!key.starts_with("pb_") && !key.starts_with("pb2_")) continue;
    // Drops keys such as "pb_password_set" and the "pb_tested_ok" written by an earlier reply,
    // while "pb_password" itself passes.
    if (key.ends_with("_set") || key.ends_with("_ok") || key == "pb_status") continue;
    body[key] = json_text(value);
  }
  return body;
}

void apply_phonebook_test_reply(AdminState& a, const Json& reply) {
  Json& record = a.admin_form.record;
  const Json& sample = member(reply, "sample");
  // A sample that is not an array counts as empty, so the result line simply has no examples.
  auto samples = collect_phonebook_sample_lines(sample.is_array() ? sample : Json::array());
  std::string db_label = phonebook_is_mysql(record) ? "MySQL" : "MS-SQL";
  std::string server_full = json_text(member(reply, "server"));
  // Cuts the bracketed detail and any leading "MySQL ", because the label is put in front again
  // below: "MySQL 8 (x)" becomes "8". Without " (" the whole text is kept.
  std::string server = server_full.substr(0, server_full.find(" ("));
  while (server.rfind("MySQL ", 0) == 0) server.erase(0, 6);
  bool sql_ok = member(reply, "sql_error").is_null();
  bool csv_ok = member(reply, "csv_error").is_null();
  bool has_csv = !member(reply, "csv_rows").is_null();

  std::string db_part;
  // The absence of an error is not enough, as a reply that names no server did not test the
  // database.
  if (!server_full.empty() && sql_ok) {
    // With "rows" the reply has a full count; otherwise only a sample was read, and the text says
    // so.
    if (!member(reply, "rows").is_null())
      db_part = " · " + db_label + " " + server + ": " + json_text(member(reply, "rows")) + " εγγραφές, " +
                json_text(member(reply, "sql_numbers")) + " αριθμοί";
    else
      db_part = " · " + db_label + " " + server + ": view και στήλες OK, δείγμα " + json_text(member(reply, "read")) +
                " εγγραφών → " + json_text(member(reply, "sql_numbers")) + " αριθμοί (όλες διαβάζονται στην ανανέωση)";
  }
  std::string csv_part;
  if (has_csv && csv_ok)
    csv_part = " · CSV: " + json_text(member(reply, "csv_rows")) + " επαφές, " + json_text(member(reply, "csv_numbers")) +
               " αριθμοί (" + json_text(member(reply, "csv_new")) + " νέοι)";

  auto errors = collect_phonebook_error_lines({db_label, member(reply, "sql_error")}, {"CSV", member(reply, "csv_error")});
  // Set only when there are errors, and independently of the success text: one source can pass
  // while the other fails.
  if (!errors.empty()) a.admin_error = join_texts(errors, " · ");

  // Only the settings form takes the flags (also right after its save, before it reopens);
  // a late reply never writes them into another page's record.
  const std::optional<AdminResource> kind = a.admin_form.kind;
  if (record.is_object() && (!kind || kind == AdminResource::Settings)) {
    // The flags are "1" or empty, and each reply rewrites both, so a source that now fails loses
    // its earlier pass.
    record["pb_tested_ok"] = sql_ok && !server_full.empty() ? "1" : "";
    record["pb2_tested_ok"] = csv_ok && has_csv ? "1" : "";
  }
  // Neither source passed, so an older success text must not remain beside the new result.
  if (db_part.empty() && csv_part.empty()) {
    a.admin_ok.clear();
    return;
  }
  std::string sample_part = samples.empty() ? std::string() : " · π.χ. " + join_texts(samples, ", ");
  a.admin_ok = "✓ Έλεγχος OK σε " + json_text(member(reply, "seconds")) + "″" + db_part + csv_part +
               " · αριθμοί στον έλεγχο: " + json_text(member(reply, "numbers")) + sample_part;
}
