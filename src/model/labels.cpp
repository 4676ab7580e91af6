/*
 * Derives short display texts from reply records and matches saved reports to pages, with no state
 * of its own. The text builders leave out a second part that is empty, so no separator is left
 * hanging.
 */
#include "model/labels.h"

#include "model/format.h"

std::string join_dash(JsonRef a, JsonRef b) {
  std::string s = json_text(a);
  std::string t = json_text(b);
  if (t.empty()) return s;
  return s + " - " + t;
}

std::string caller_label(JsonRef record, std::string_view member_name) {
  std::string number = normalize_number(json_text(member(record, member_name)));
  std::string_view name_key = member_name == "number" ? "number_name" : "caller_name";
  std::string name = json_text(member(record, name_key));
  // The comparison uses the normalised number, so a name that merely repeats it is not shown
  // twice.
  if (name.empty() || name == number || name == "<unknown>") return number;
  return number + " · " + name;
}

std::string label_with_name(std::string_view key, const QueueNames& names) {
  // The map has no transparent comparator, so the lookup needs a std::string.
  auto it = names.find(std::string(key));
  if (it == names.end() || it->second.empty()) return std::string(key);
  return std::string(key) + " - " + it->second;
}

std::string_view label_disposition(std::string_view code) {
  if (code == "ANSWERED") return "Απαντήθηκε";
  if (code == "BUSY") return "Κατειλημμένο";
  if (code == "FAILED") return "Απέτυχε";
  if (code == "NO ANSWER") return "Δεν απαντήθηκε";
  if (code == "CONGESTION") return "Συμφόρηση";
  return "Άλλο";
}

NewCell recording_cell(JsonRef record) {
  NewCell c;
  if (flag(record, "rec")) {
    c.text = "🔊";
    c.link = "rec:" + json_text(member(record, "linkedid"));
  }
  return c;
}

bool page_is_kind(std::string_view type, std::optional<std::string_view> view, Page page) {
  // A page without a report key compares as the empty text and so gets past this line only for an
  // empty type.
  if (type != page_report_key(page).value_or("")) return false;
  // Pages that share a key are told apart by their sub-view.
  if (auto own = page_view(page)) return view && *view == *own;
  // A page without a sub-view accepts only reports that have none either.
  return !view;
}
