/*
 * Turns the errors and sample entries of a caller-name source test into display lines, in the
 * order they are given.
 */
#include "app/admin/phonebook_lines.h"

#include "model/format.h"

namespace {
std::string strip_repeated(std::string s, std::string_view prefix) {
  while (s.rfind(prefix, 0) == 0) s.erase(0, prefix.size());
  return s;
}
}  // namespace

std::vector<std::string> collect_phonebook_error_lines(const std::pair<std::string, Json>& first,
                                                       const std::pair<std::string, Json>& second) {
  std::vector<std::string> lines;
  for (const auto* p : {&first, &second}) {
    if (p->second.is_null()) continue;
    // The label already names the source, so repeated prefixes are removed: "MS-SQL: MS-SQL:
    // timeout" under the label "MS-SQL" becomes "✗ MS-SQL: timeout".
    std::string msg = strip_repeated(strip_repeated(json_text(p->second), "MS-SQL: "), "MySQL: ");
    lines.push_back("✗ " + p->first + ": " + msg);
  }
  return lines;
}

std::vector<std::string> collect_phonebook_sample_lines(const Json& items) {
  std::vector<std::string> lines;
  for (const auto& item : as_list(items))
    lines.push_back(json_text(member(item, "number")) + " → " + json_text(member(item, "name")));
  return lines;
}
