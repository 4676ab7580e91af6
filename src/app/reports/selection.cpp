/*
 * Compares a chosen id set with the listed one to decide what is sent, counted or treated as a
 * filter; selection_ids and selection_filters both rely on selection_is_all.
 */
#include "app/reports/selection.h"

#include <algorithm>


bool selection_is_all(const std::set<std::string>& chosen, const std::set<std::string>& listed) {
  if (chosen.empty()) return true;
  if (listed.empty()) return false;
  // std::includes needs sorted ranges, which std::set gives. Chosen {1, 2, 9} covers listed {1,
  // 2}; {1, 9} does not, and selection_ids then sends only 1.
  return std::includes(chosen.begin(), chosen.end(), listed.begin(), listed.end());
}

std::size_t selection_count(const std::set<std::string>& chosen, const std::set<std::string>& listed) {
  if (listed.empty()) return chosen.size();
  std::size_t n = 0;
  for (const auto& id : chosen) n += listed.count(id);
  return n;
}

Json selection_ids(const std::set<std::string>& chosen, const std::set<std::string>& listed) {
  Json a = Json::array();
  if (selection_is_all(chosen, listed)) return a;
  for (const auto& id : chosen)
    if (listed.empty() || listed.count(id)) a.push_back(id);
  return a;
}

bool selection_filters(const std::set<std::string>& chosen, const std::set<std::string>& listed) {
  return !listed.empty() && !selection_is_all(chosen, listed) && selection_count(chosen, listed) > 0;
}
