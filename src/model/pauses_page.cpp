/*
 * Builds two tables from the reply's "pauses" object: sums per extension and the single events.
 * The search text narrows only the events, so the sums stay complete. When neither table has a
 * row, an explanatory note goes in front, and both tables are still added after it.
 */
#include "model/pauses_page.h"

#include "model/format.h"
#include "model/labels.h"
#include "model/report_texts.h"
#include "model/search.h"
#include "model/table_helpers.h"

namespace {
// Used twice: as a block of its own above empty tables, and as the event table's own note.
constexpr std::string_view kEmptyNote =
    "Δεν καταγράφηκαν παύσεις ή συνδέσεις/αποσυνδέσεις agents στην περίοδο. Στο τρέχον σύστημα τα μέλη των "
    "τμημάτων είναι μόνιμα και οι παύσεις δεν καταγράφονται στη βάση· η σελίδα θα γεμίσει όταν ενεργοποιηθεί η "
    "καταγραφή τους στο PBX.";

// Rows keep the order of the reply; nothing is sorted or totalled here.
Table pause_summary(JsonRef per_agent) {
  Table t = new_table("pause_sum", "Ανά εσωτερικό", {"Εσωτερικό", "Παύσεις", "Χρόνος σε παύση", "Συνδέσεις"});
  t.first_col_width = 230.0f;
  for (const auto& a : as_list(per_agent)) {
    NewRow row;
    row.reserve(4);
    row.push_back(text_cell(join_dash(member(a, "agent"), member(a, "name"))));
    row.push_back(count_cell(num(a, "pauses")));
    row.push_back(duration_cell(num(a, "paused")));
    row.push_back(count_cell(num(a, "logins")));
    t.rows.push_back(std::move(row));
  }
  return t;
}

NewRow event_row(JsonRef e) {
  NewRow row;
  row.reserve(5);
  // A time that cannot be parsed is shown as received instead of dropping the event.
  row.push_back(format_call_time(json_text(member(e, "t"))));
  // The blank stays even without a name, unlike the summary label.
  row.push_back(text_cell(json_text(member(e, "agent")) + " " + json_text(member(e, "name"))));
  row.push_back(text_cell(json_text(member(e, "queue"))));
  row.push_back(text_cell(std::string(pause_event_label(json_text(member(e, "event"))))));
  row.push_back(text_cell(json_text(member(e, "reason"))));
  return row;
}
}  // namespace

std::string_view pause_event_label(std::string_view code) {
  if (code == "PAUSE" || code == "PAUSEALL") return "Παύση";
  if (code == "UNPAUSE" || code == "UNPAUSEALL") return "Τέλος παύσης";
  if (code == "ADDMEMBER" || code == "AGENTLOGIN") return "Σύνδεση";
  if (code == "AGENTLOGOFF" || code == "REMOVEMEMBER") return "Αποσύνδεση";
  return "–";
}

std::vector<ViewBlock> build_agent_pauses_page(JsonRef reply, std::string_view search) {
  JsonRef pauses = member(reply, "pauses");
  Table sum = pause_summary(member(pauses, "per_agent"));

  Table ev = new_table("pause_ev", "Γεγονότα", {"Ώρα", "Εσωτερικό", "Τμήμα", "Γεγονός", "Αιτία"});
  ev.first_col_width = 120.0f;
  ev.call_list = true;
  ev.search = RowSearch::AnyCell;
  ev.note_when_page_empty = std::string(kEmptyNote);
  TableRows rows;
  for (const auto& e : list(pauses, "events")) rows.push_back(event_row(e));
  // Filtering runs on finished rows, which hold the Greek label and not the event code: a PAUSEALL
  // event is there as "Παύση", so the code itself is not among the searched text.
  ev.rows = filter_rows(std::move(rows), search);

  std::vector<ViewBlock> blocks;
  // This test must come before the two moves below, which hand the rows over to the blocks.
  if (sum.rows.empty() && ev.rows.empty()) blocks.push_back(NoteBlock{std::string(kEmptyNote)});
  blocks.push_back(TableBlock{std::move(sum)});
  blocks.push_back(TableBlock{std::move(ev)});
  return blocks;
}
