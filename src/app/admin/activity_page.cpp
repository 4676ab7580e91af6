/*
 * Builds the activity log table from the cached server reply. Each entry's code is turned into a
 * Greek label and its detail is rewritten for report entries; then the finished row is tested
 * against the search text. No state is kept between calls, so the table follows the reply and the
 * search as they stand.
 */
#include "app/admin/activity_page.h"

#include "app/admin/admin.h"
#include "model/format.h"
#include "model/report_texts.h"
#include "model/search.h"
#include "model/table_helpers.h"

namespace {
void replace_all(std::string& s, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, so a replacement is not scanned again. from must
  // not be empty, or the loop would not end.
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}
}  // namespace

std::string activity_action_label(std::string_view code) {
  if (code == "pdf") return "PDF";
  if (code == "login") return "Σύνδεση";
  if (code == "report") return "Αναφορά";
  if (code == "send_now") return "Αποστολή email";
  if (code == "recording") return "Ηχογράφηση";
  if (code == "live_action") return "Ενέργεια σε κλήση";
  if (code == "live_denied") return "Άρνηση ενέργειας (χωρίς δικαίωμα)";
  if (code == "login_failed") return "Αποτυχία σύνδεσης";
  std::string label(code);
  // Reached only by codes without a fixed label: "save_x" becomes "Αποθήκευση x", and a code with
  // neither part is shown as it came.
  replace_all(label, "save_", "Αποθήκευση ");
  replace_all(label, "delete_", "Διαγραφή ");
  return label;
}

std::string activity_detail(std::string_view code, std::string detail) {
  if (code != "report" && code != "pdf") return detail;
  auto space = detail.find(' ');
  if (space == std::string::npos) return detail;
  std::string_view title = lookup_report_title(std::string_view(detail).substr(0, space));
  // The dash is taken as the mark of an unknown kind; the detail then keeps its first word.
  if (title == "–") return detail;
  return std::string(title) + " " + detail.substr(space + 1);
}

Table activity_table(const Json* reply, std::string_view search) {
  Table t = new_table("activity", "Αρχείο ενεργειών", {"Ώρα", "Χρήστης", "IP", "Ενέργεια", "Λεπτομέρειες"});
  t.first_col_width = 140;
  t.call_list = true;
  const LoweredSearch needle(search);
  // Read in place: the log can be long and is built on every frame.
  const Json& items = reply ? as_list(member(*reply, "items")) : as_list(Json());
  for (const auto& item : items) {
    std::string code = json_text(member(item, "action"));
    NewRow row;
    row.push_back(text_cell(fmt_datetime(json_text(member(item, "ts")))));
    row.push_back(text_cell(json_text(member(item, "username"))));
    row.push_back(text_cell(json_text(member(item, "ip"))));
    NewCell action = text_cell(activity_action_label(code));
    action.bad = code == "login_failed";
    row.push_back(std::move(action));
    row.push_back(text_cell(activity_detail(code, json_text(member(item, "detail")))));
    // Matching runs on the displayed cells, so a search finds the Greek label or the formatted
    // time, not the raw action code.
    if (row_matches(row, needle)) t.rows.push_back(std::move(row));
  }
  return t;
}
