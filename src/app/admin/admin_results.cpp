// Results of administration reads and writes, including the caller-name source test.
#include "app/admin/admin.h"
#include "app/admin/admin_results.h"
#include "app/admin/phonebook_lines.h"
#include "app/dispatch.h"
#include "app/reports/saved_reports.h"
#include "model/format.h"

namespace {
std::string join(const std::vector<std::string>& parts, std::string_view sep) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += sep;
    out += parts[i];
  }
  return out;
}
}  // namespace

AdminWriteKind admin_write_kind(std::string_view path) {
  if (path == "/saved") return AdminWriteKind::SavedReport;
  if (path == "/users") return AdminWriteKind::Users;
  if (path == "/settings") return AdminWriteKind::Settings;
  if (path == "/schedules/send") return AdminWriteKind::ScheduleSend;
  if (path == "/phonebook/test") return AdminWriteKind::PhonebookTest;
  constexpr std::string_view tail = "/delete";
  if (path.size() >= tail.size() && path.substr(path.size() - tail.size()) == tail) return AdminWriteKind::Delete;
  return AdminWriteKind::Save;
}

void apply_admin_loaded(App& app, AdminLoaded& m) {
  AdminState& a = app.admin;
  // A reply older than one already applied for this resource changes nothing.
  auto applied = a.read_applied.find(m.name);
  if (m.seq != 0 && applied != a.read_applied.end() && m.seq < applied->second) return;
  if (m.seq != 0) a.read_applied[m.name] = m.seq;
  if (!m.result) {
    show_or_expire(app, m.result.error(), a.admin_error);
    return;
  }
  const Json& reply = m.result.value();
  const char* meta_key = m.name == "saved" ? "saved_reports" : m.name == "shifts" ? "shifts" : m.name == "settings" ? "settings" : nullptr;
  if (meta_key) {
    Json& meta = app.session.meta;
    if (!meta.is_object()) meta = Json::object();
    meta[meta_key] = member(reply, "items");
  }
  a.admin_resources[m.name] = std::move(m.result.value());
}

std::string phonebook_test_result(AdminState& a, const Json& reply) {
  Json& record = a.admin_form.record;
  const Json& sample = member(reply, "sample");
  auto samples = collect_phonebook_sample_lines(sample.is_array() ? sample : Json::array());
  std::string db_label = json_text(member(record, "pb_type")) == "mysql" ? "MySQL" : "MS-SQL";
  std::string server_full = json_text(member(reply, "server"));
  std::string server = server_full.substr(0, server_full.find(" ("));
  while (server.rfind("MySQL ", 0) == 0) server.erase(0, 6);
  bool sql_ok = member(reply, "sql_error").is_null();
  bool csv_ok = member(reply, "csv_error").is_null();
  bool has_csv = !member(reply, "csv_rows").is_null();

  std::string db_line;
  if (!server_full.empty() && sql_ok) {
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
  if (!errors.empty()) a.admin_error = join(errors, " · ");

  bool db_passed = sql_ok && !server_full.empty();
  bool file_passed = csv_ok && has_csv;
  if (record.is_object()) {
    record["pb_tested_ok"] = db_passed ? "1" : "";
    record["pb2_tested_ok"] = file_passed ? "1" : "";
  }
  if (db_line.empty() && file_line.empty()) return {};
  std::string sample_part = samples.empty() ? std::string() : " · π.χ. " + join(samples, ", ");
  return "✓ Έλεγχος OK σε " + json_text(member(reply, "seconds")) + "″" + db_line + file_line +
         " · αριθμοί στον έλεγχο: " + json_text(member(reply, "numbers")) + sample_part;
}

void apply_admin_saved(App& app, AdminSaved& m) {
  AdminState& a = app.admin;
  AdminWriteKind kind = admin_write_kind(m.path);
  if (!m.result) {
    // A write never ends the session, whatever the status.
    a.admin_error = api_error_text(m.result.error());
    if (kind == AdminWriteKind::SavedReport) saved_report_failed(app.reports, m.seq, a.admin_error);
    return;
  }
  const Json& reply = m.result.value();
  switch (kind) {
    case AdminWriteKind::ScheduleSend: a.admin_ok = "Στάλθηκε (" + json_text(member(reply, "detail")) + ")"; break;
    case AdminWriteKind::PhonebookTest: a.admin_ok = phonebook_test_result(a, reply); break;
    case AdminWriteKind::Delete: a.admin_ok = "Διαγράφηκε."; break;
    default: a.admin_ok = "Αποθηκεύτηκε."; break;
  }
  if (kind == AdminWriteKind::SavedReport)
    apply_saved_report_answer(app.reports, app.page, app.status_line, m.seq, reply);
  else if (kind == AdminWriteKind::Users)
    a.admin_form.password_input.clear();

  if (kind == AdminWriteKind::Settings) {
    a.admin_form.kind.clear();  // the settings page reopens its form from the record
  } else if (kind != AdminWriteKind::ScheduleSend && kind != AdminWriteKind::PhonebookTest) {
    a.admin_form.record = Json();
    a.admin_form.kind.clear();
  }
  load_resources(a, job_context(app), m.reload);
}
