// Rows of the ring-group call list and of the callers whose ring-group calls went unanswered.
#include "model/call_rows.h"

#include "model/format.h"
#include "model/report_texts.h"
#include "model/table_helpers.h"

namespace {
std::string group_label(JsonRef r) {
  std::string g = json_text(member(r, "group"));
  // The id alone decides: a group that has a name but no id still shows as "?".
  if (g.empty()) return "?";
  // The separator stays even when the name is empty, so id 600 without a name reads "600 - ".
  return g + " - " + json_text(member(r, "group_name"));
}

NewCell rg_result_cell(JsonRef r) {
  // Tested before "mobile", so an unanswered call is red whatever its other members say.
  if (!flag(r, "answered")) {
    NewCell c = text_cell("✕ Αναπάντητη");
    c.bad = true;
    return c;
  }
  std::string by = json_text(member(r, "answered_by"));
  // Only an answer on a mobile is marked good; an answer by an extension is plain text.
  if (flag(r, "mobile")) {
    NewCell c = text_cell("📱 Κινητό " + by);
    c.good = true;
    return c;
  }
  return text_cell("Απάντησε " + by);
}

// A callback wins over a later answer.
NewCell rg_status_cell(JsonRef r) {
  JsonRef callback = member(r, "callback");
  // "later" is not read at all when a callback exists.
  if (!callback.is_null()) {
    NewCell c = text_cell("↻ Επανάκληση " + fmt_short_datetime(json_text(member(callback, "t"))) + " από " +
                       json_text(member(callback, "ext")));
    c.good = true;
    return c;
  }
  JsonRef later = member(r, "later");
  if (!later.is_null()) {
    // Here "later" is itself the time, not an object with a "t" member as in the unanswered queue
    // calls.
    NewCell c = text_cell("✓ Απαντήθηκε " + fmt_short_datetime(json_text(later)));
    c.good = true;
    return c;
  }
  NewCell c = text_cell("✕ Δεν απαντήθηκε");
  c.bad = true;
  return c;
}
}  // namespace

TableRows build_rg_call_rows(JsonRef records) {
  JsonRef list = as_list(records);
  TableRows rows;
  rows.reserve(list.size(), list.size() * 9);
  for (const auto& r : list) {
    NewRow row;
    row.reserve(9);
    row.push_back(call_time_cell(r));
    row.push_back(text_cell(group_label(r)));
    row.push_back(text_cell(caller_label(r, "caller")));
    row.push_back(text_cell(list_text(member(r, "rung"))));
    row.push_back(rg_result_cell(r));
    row.push_back(duration_cell(member(r, "ring")));
    row.push_back(duration_cell(member(r, "talk")));
    // Pushed even when it is empty, so the recording stays in the ninth column.
    row.push_back(text_cell(flag(r, "internal") ? "εσωτερική" : ""));
    row.push_back(recording_cell(r));
    rows.push_back(std::move(row));
  }
  return rows;
}

TableRows build_rg_missed_rows(JsonRef records) {
  JsonRef list = as_list(records);
  TableRows rows;
  rows.reserve(list.size(), list.size() * 6);
  for (const auto& r : list) {
    // Kept in a local because both the sort value and the shorter text of the cell are made from
    // it.
    const std::string last_text = json_text(member(r, "last"));
    // The last call shows without its weekday but keeps the time value, so it sorts by time.
    NewCell last = format_call_time(last_text);
    last.text = fmt_short_datetime(last_text);
    NewRow row;
    row.reserve(6);
    row.push_back(text_cell(caller_label(r, "caller")));
    row.push_back(count_cell(member(r, "count")));
    // A text cell without a time value, in contrast to the last call in the next column.
    row.push_back(text_cell(fmt_short_datetime(json_text(member(r, "first")))));
    row.push_back(std::move(last));
    row.push_back(text_cell(list_text(member(r, "groups"))));
    row.push_back(rg_status_cell(r));
    rows.push_back(std::move(row));
  }
  return rows;
}
