// Rows of the queue call lists: answered calls, rings without answer, and unanswered
// calls with what happened to the caller afterwards.
#include "model/call_rows.h"

#include "model/format.h"
#include "model/table_helpers.h"

// The comparison is case-sensitive and covers the whole code, so an empty or unfamiliar one
// becomes Unknown and ends up as an empty cell.
HangupSide hangup_side(std::string_view code) {
  if (code == "COMPLETEAGENT") return HangupSide::Agent;
  if (code == "COMPLETECALLER") return HangupSide::Caller;
  if (code == "TRANSFER") return HangupSide::Transfer;
  return HangupSide::Unknown;
}

std::string_view hangup_side_label(HangupSide side) {
  switch (side) {
    case HangupSide::Agent:
      return "Ο agent";
    case HangupSide::Caller:
      return "Ο καλών";
    case HangupSide::Transfer:
      return "Μεταβίβαση";
    // Listed by name and not as a default, so a compiler can warn when a new side has no case
    // here.
    case HangupSide::Unknown:
      break;
  }
  return "";
}

ExitCause exit_cause(std::string_view code) {
  if (code == "ABANDON") return ExitCause::Abandon;
  if (code == "EXITEMPTY") return ExitCause::Empty;
  if (code == "EXITWITHKEY") return ExitCause::Key;
  if (code == "EXITWITHTIMEOUT") return ExitCause::Timeout;
  return ExitCause::Unknown;
}

std::string_view exit_cause_label(ExitCause cause) {
  switch (cause) {
    case ExitCause::Abandon:
      return "Ο καλών έκλεισε";
    case ExitCause::Empty:
      return "Τμήμα χωρίς διαθέσιμους agents";
    case ExitCause::Key:
      return "Έξοδος με πλήκτρο";
    case ExitCause::Timeout:
      return "Λήξη χρόνου αναμονής";
    // Unknown gets a visible word here, while an unknown hangup side shows nothing.
    case ExitCause::Unknown:
      break;
  }
  return "Άγνωστο";
}

namespace {
NewCell department_cell(JsonRef r, const QueueNames& queue_names) {
  JsonRef q = member(r, "queue");
  // A text id is looked up in place, without a copy. Any other value, such as a number, is first
  // turned into its display text, because departments are looked up by text.
  if (q.is_string()) return text_cell(label_with_name(q.str(), queue_names));
  return text_cell(label_with_name(json_text(q), queue_names));
}

NewCell lost_outcome_cell(JsonRef r) {
  // Only the "lost" flag decides. Without it the cell names the extension that answered and
  // carries neither a good nor a bad mark.
  if (flag(r, "lost")) {
    NewCell c = text_cell("✕ Χάθηκε");
    c.bad = true;
    return c;
  }
  return text_cell("Απάντησε " + join_dash(member(r, "answered_by"), member(r, "answered_by_name")));
}

// A callback wins over a later answer; the record is counted once, under what is shown.
NewCell afterwards_cell(JsonRef r, UnansweredTally& tally) {
  JsonRef callback = member(r, "callback");
  // The presence of a callback is enough: one that nobody answered still counts as called back and
  // stays marked good, and only the suffix added below tells the two apart.
  if (!callback.is_null()) {
    ++tally.called_back;
    std::string text = "↻ Επανάκληση " + fmt_short_datetime(json_text(member(callback, "t"))) + " από " +
                       json_text(member(callback, "ext"));
    if (!flag(callback, "answered")) text += " (δεν απάντησε)";
    NewCell c = text_cell(std::move(text));
    c.good = true;
    return c;
  }
  JsonRef later = member(r, "later");
  // Reached only without a callback, so a record that has both adds to called_back alone.
  if (!later.is_null()) {
    ++tally.answered_later;
    NewCell c = text_cell("✓ Ξανακάλεσε, απαντήθηκε " + fmt_short_datetime(json_text(member(later, "t"))) + " (" +
                       json_text(member(later, "agent")) + ")");
    c.good = true;
    return c;
  }
  // The last of three exits, each with its own increment. A further outcome needs one too, or the
  // counters stop adding up to the number of records.
  ++tally.no_contact;
  NewCell c = text_cell("✕ Δεν απαντήθηκε");
  c.bad = true;
  return c;
}
}  // namespace

TableRows build_answered_call_rows(JsonRef records, const QueueNames& queue_names) {
  JsonRef list = as_list(records);
  TableRows rows;
  rows.reserve(list.size(), list.size() * 8);
  for (const auto& r : list) {
    NewRow row;
    row.reserve(8);
    row.push_back(call_time_cell(r));
    row.push_back(department_cell(r, queue_names));
    row.push_back(text_cell(caller_label(r, "caller")));
    row.push_back(text_cell(join_dash(member(r, "agent"), member(r, "agent_name"))));
    row.push_back(duration_cell(member(r, "wait")));
    row.push_back(duration_cell(member(r, "talk")));
    // The temporary text lives until the whole statement ends, so the view handed to hangup_side
    // stays valid. The label is a view as well and is copied into a string for the cell.
    row.push_back(text_cell(std::string(hangup_side_label(hangup_side(json_text(member(r, "end")))))));
    row.push_back(recording_cell(r));
    rows.push_back(std::move(row));
  }
  return rows;
}

TableRows build_lost_call_rows(JsonRef records, const QueueNames& queue_names) {
  JsonRef list = as_list(records);
  TableRows rows;
  rows.reserve(list.size(), list.size() * 7);
  for (const auto& r : list) {
    NewRow row;
    row.reserve(7);
    row.push_back(call_time_cell(r));
    // Cells carry no column name, so the order of these calls is the order of the columns; here
    // the extension comes before the department, unlike in the answered list.
    row.push_back(text_cell(join_dash(member(r, "agent"), member(r, "agent_name"))));
    row.push_back(department_cell(r, queue_names));
    row.push_back(text_cell(caller_label(r, "caller")));
    row.push_back(count_cell(member(r, "rings")));
    row.push_back(duration_cell(member(r, "wait")));
    row.push_back(lost_outcome_cell(r));
    rows.push_back(std::move(row));
  }
  return rows;
}

// Adds to the tally without resetting it, so two calls with the same tally accumulate.
TableRows build_unanswered_call_rows(JsonRef records, const QueueNames& queue_names,
                                            UnansweredTally& tally) {
  JsonRef list = as_list(records);
  TableRows rows;
  rows.reserve(list.size(), list.size() * 7);
  for (const auto& r : list) {
    NewRow row;
    row.reserve(7);
    row.push_back(call_time_cell(r));
    row.push_back(department_cell(r, queue_names));
    row.push_back(text_cell(caller_label(r, "caller")));
    row.push_back(duration_cell(member(r, "wait")));
    row.push_back(text_cell(std::string(exit_cause_label(exit_cause(json_text(member(r, "cause")))))));
    row.push_back(text_cell(list_text(member(r, "rang"))));
    // Besides making the cell this updates the tally, so it has to run exactly once per record.
    row.push_back(afterwards_cell(r, tally));
    rows.push_back(std::move(row));
  }
  return rows;
}
