/*
 * Turns each log entry into one row of six cells, appended in the order of the column headings, so
 * moving or adding a cell needs the same change in both lists.
 */
#include "app/admin/sendlog.h"

#include "model/format.h"
#include "model/table_helpers.h"

Table sendlog_table(const Json& items) {
  Table t = new_table("sendlog", "Ιστορικό αποστολών",
                      {"Ώρα", "Πρόγραμμα", "Παραλήπτες", "Αναφορές", "Αποτέλεσμα", "Λεπτομέρειες"});
  t.first_col_width = 140;
  t.call_list = true;
  for (const auto& e : as_list(items)) {
    NewRow row;
    row.push_back(text_cell(fmt_datetime(json_text(member(e, "ts")))));
    row.push_back(text_cell(json_text(member(e, "name"))));
    row.push_back(text_cell(json_text(member(e, "recipients"))));
    row.push_back(text_cell(json_text(member(e, "reports"))));
    // Only the exact text "ok" counts as sent; a missing or different status gets the red mark.
    bool sent = json_text(member(e, "status")) == "ok";
    NewCell outcome = text_cell(sent ? "✓ Στάλθηκε" : "✕ Σφάλμα");
    outcome.good = sent;
    outcome.bad = !sent;
    row.push_back(std::move(outcome));
    row.push_back(text_cell(json_text(member(e, "detail"))));
    t.rows.push_back(std::move(row));
  }
  return t;
}
