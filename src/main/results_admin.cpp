// Results of administration reads and writes, including the phone-book source test.
#include "admin/phonebook_lines.h"
#include "api/admin_requests.h"
#include "main/dispatch.h"
#include "model/format.h"

namespace {
bool ends_with(std::string_view s, std::string_view tail) {
  // The size test comes first because the unsigned subtraction would wrap around for a shorter
  // string.
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

std::string join(const std::vector<std::string>& parts, std::string_view sep) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // The separator goes before each part but the first, so one part stands alone and no parts
    // give an empty string.
    if (i) out += sep;
    out += parts[i];
  }
  return out;
}
}  // namespace

// A failed read leaves the cached list and the description as they were; only a good reply
// replaces them.
void apply_admin_loaded(App& app, AdminLoaded& m) {
  if (!m.result) {
    show_or_expire(app, m.result.error(), app.admin_error);
    return;
  }
  const Json& reply = m.result.value();
  // These three lists are also kept in app.meta, where "saved" goes by the name "saved_reports".
  // Other resources go to the cache alone.
  const char* meta_key = m.name == "saved" ? "saved_reports" : m.name == "shifts" ? "shifts" : m.name == "settings" ? "settings" : nullptr;
  if (meta_key) {
    // Assigning by key would throw on a JSON value such as an array, so anything but an object is
    // replaced first.
    if (!app.meta.is_object()) app.meta = Json::object();
    // Read before the reply is moved into the cache below, which empties it.
    app.meta[meta_key] = member(reply, "items");
  }
  app.admin_cache[m.name] = std::move(m.result.value());
}

// Returns the success text and, on the way, writes the error text and the two test marks. The
// database and the CSV file are judged separately, so one may pass and appear in the result while
// the other is reported in admin_error.
std::string phonebook_test_result(App& app, const Json& reply) {
  const Json& sample = member(reply, "sample");
  auto samples = collect_phonebook_sample_lines(sample.is_array() ? sample : Json::array());
  std::string db_label = json_text(member(app.admin_record, "pb_type")) == "mysql" ? "MySQL" : "MS-SQL";
  std::string server_full = json_text(member(reply, "server"));
  // Keeps the part before " (" and then drops a leading "MySQL ", since db_label already names the
  // type: "MySQL 8 (main)" becomes "8". Without " (" the whole text is kept.
  std::string server = server_full.substr(0, server_full.find(" ("));
  while (server.rfind("MySQL ", 0) == 0) server.erase(0, 6);
  bool sql_ok = member(reply, "sql_error").is_null();
  bool csv_ok = member(reply, "csv_error").is_null();
  bool has_csv = !member(reply, "csv_rows").is_null();

  std::string db_line;
  if (!server_full.empty() && sql_ok) {
    // With "rows" the line gives full counts; without it, it reports just the sample that was
    // read.
    if (!member(reply, "rows").is_null())
      db_line = " · " + db_label + " " + server + ": " + json_text(member(reply, "rows")) + " εγγραφές, " +
                json_text(member(reply, "sql_numbers")) + " αριθμοί";
    else
      db_line = " · " + db_label + " " + server + ": view και στήλες OK, δείγμα " + json_text(member(reply, "read")) +
                " εγγραφών → " + json_text(member(reply, "sql_numbers")) + " αριθμοί (όλες διαβάζονται στην ανανέωση)";
  }
  std::string file_line;
  if (has_csv && csv_ok)
    file_line = " · CSV: " + json_text(member(reply, "csv_rows")) + " επαφές, " + json_text(member(reply, "csv_numbers")) +
                " αριθμοί (" + json_text(member(reply, "csv_new")) + " νέοι)";

  auto errors = collect_phonebook_error_lines({db_label, member(reply, "sql_error")}, {"CSV", member(reply, "csv_error")});
  if (!errors.empty()) app.admin_error = join(errors, " · ");

  // The absence of an error is not enough: the database also needs a server name and the file a
  // row count, so a source that gave no result is not marked as passed.
  bool db_passed = sql_ok && !server_full.empty();
  bool file_passed = csv_ok && has_csv;
  // Both marks are rewritten on each test, so a failure withdraws an earlier pass.
  if (app.admin_record.is_object()) {
    app.admin_record["pb_tested_ok"] = db_passed ? "1" : "";
    app.admin_record["pb2_tested_ok"] = file_passed ? "1" : "";
  }
  if (db_line.empty() && file_line.empty()) return {};
  std::string sample_part = samples.empty() ? std::string() : " · π.χ. " + join(samples, ", ");
  return "✓ Έλεγχος OK σε " + json_text(member(reply, "seconds")) + "″" + db_line + file_line +
         " · αριθμοί στον έλεγχο: " + json_text(member(reply, "numbers")) + sample_part;
}

// The request path selects the message, the follow-up and how much of the form is cleared.
void apply_admin_saved(App& app, AdminSaved& m) {
  // Cleared before the result is looked at, so a failed write does not leave the page busy.
  app.admin_busy = false;
  if (!m.result) {
    app.admin_error = api_error_text(m.result.error());
    if (m.path == "/saved") app.report_error = app.admin_error;
    return;
  }
  const Json& reply = m.result.value();
  if (m.path == "/schedules/send")
    app.admin_success = "Στάλθηκε (" + json_text(member(reply, "detail")) + ")";
  else if (m.path == "/phonebook/test")
    app.admin_success = phonebook_test_result(app, reply);
  else if (m.path.size() >= 7 && ends_with(m.path, "/delete"))
    app.admin_success = "Διαγράφηκε.";
  else
    app.admin_success = "Αποθηκεύτηκε.";

  if (m.path == "/saved") {
    app.status_line = "Αποθηκεύτηκε η αναφορά «" + app.save_name + "»";
    const Json& id = member(reply, "id");
    // An unsigned id above INT64_MAX, such as 9223372036854775808, does not fit the signed field
    // and is treated as no id.
    if (id.is_number_integer() && !(id.is_number_unsigned() && id.get<std::uint64_t>() > INT64_MAX))
      app.loaded_saved_id = id.get<std::int64_t>();
    else
      app.loaded_saved_id.reset();
    app.report_title = app.save_name;
  } else if (m.path == "/users") {
    app.user_password.clear();
  }

  // Settings drop the typed form but keep the record. Sending a schedule and testing the phone
  // book keep both, so the user can go on editing. Any other write ends the edit and clears both.
  if (m.path == "/settings") {
    app.admin_form.clear();
  } else if (m.path != "/schedules/send" && m.path != "/phonebook/test") {
    app.admin_record = Json();
    app.admin_form.clear();
  }
  load_resources(app, m.reload);
}
