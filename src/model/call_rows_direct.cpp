// The cells every call list shares, and the rows of direct incoming and outgoing calls.
#include "model/call_rows.h"

#include "model/format.h"
#include "model/report_texts.h"
#include "model/table_helpers.h"

NewCell call_time_cell(JsonRef record) {
  JsonRef t = member(record, "t");
  // A text is read in place: this runs once per call of a list on every search keystroke.
  NewCell c = t.is_string() ? format_call_time(t.str()) : format_call_time(json_text(t));
  c.link = json_text(member(record, "linkedid"));
  return c;
}

// as_num yields a plain number, so the call goes to the numeric overload and does not come back
// here.
NewCell duration_cell(JsonRef v) { return duration_cell(as_num(v)); }
NewCell duration_cell(const Json& v) { return duration_cell(as_num(v)); }

NewCell count_cell(JsonRef v) { return count_cell(as_num(v)); }

std::string list_text(JsonRef v) {
  std::string out;
  if (!v.is_array()) return out;
  // A flag, not a test for an empty result, so an empty first text still gets its separator: ""
  // and "5" give ", 5".
  bool first = true;
  for (const auto& e : v) {
    if (!first) out += ", ";
    first = false;
    out += json_text(e);
  }
  return out;
}

namespace {
NewCell flagged_text(std::string text, bool bad) {
  NewCell c = text_cell(std::move(text));
  c.bad = bad;
  return c;
}
}  // namespace

TableRows build_direct_call_rows(JsonRef records) {
  JsonRef list = as_list(records);
  TableRows rows;
  // The second figure is the number of cells in all rows; it follows the nine pushes below and has
  // to change with them.
  rows.reserve(list.size(), list.size() * 9);
  for (const auto& r : list) {
    const std::string d = json_text(member(r, "disposition"));
    // Compared exactly, so a missing or differently written disposition counts as not answered.
    const bool answered = d == "ANSWERED";
    NewRow row;
    row.reserve(9);
    row.push_back(call_time_cell(r));
    row.push_back(text_cell(caller_label(r, "caller")));
    row.push_back(text_cell(json_text(member(r, "did"))));
    row.push_back(text_cell(list_text(member(r, "rang"))));
    // One flag picks both the text and the mark: an answered call names who took it, any other
    // shows the label of its disposition in red.
    row.push_back(flagged_text(answered ? join_dash(member(r, "answered_by"), member(r, "answered_by_name"))
                                        : std::string(label_disposition(d)),
                               !answered));
    row.push_back(duration_cell(member(r, "wait")));
    row.push_back(duration_cell(member(r, "talk")));
    row.push_back(text_cell(json_text(member(r, "trunk"))));
    row.push_back(recording_cell(r));
    rows.push_back(std::move(row));
  }
  return rows;
}

TableRows build_outgoing_call_rows(JsonRef records) {
  JsonRef list = as_list(records);
  TableRows rows;
  rows.reserve(list.size(), list.size() * 7);
  for (const auto& r : list) {
    const std::string d = json_text(member(r, "disposition"));
    NewRow row;
    row.reserve(7);
    row.push_back(call_time_cell(r));
    row.push_back(text_cell(join_dash(member(r, "ext"), member(r, "ext_name"))));
    row.push_back(text_cell(caller_label(r, "number")));
    // Unlike in the direct list, the label of the disposition is shown for answered calls as well;
    // here the column does not name who answered.
    row.push_back(flagged_text(std::string(label_disposition(d)), d != "ANSWERED"));
    row.push_back(duration_cell(member(r, "talk")));
    row.push_back(text_cell(json_text(member(r, "trunk"))));
    row.push_back(recording_cell(r));
    rows.push_back(std::move(row));
  }
  return rows;
}
