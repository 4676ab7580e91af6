#include "model/search.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>

std::string lower_unicode(std::string_view s) {
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(std::string(s));
  // The root locale gives the language-neutral full mapping, final sigma included.
  u.toLower(icu::Locale::getRoot());
  std::string out;
  u.toUTF8String(out);
  return out;
}

namespace {
bool matches_lowered(const Row& row, const std::string& q) {
  return std::any_of(row.begin(), row.end(),
                     [&](const Cell& c) { return lower_unicode(c.text).find(q) != std::string::npos; });
}
}  // namespace

bool row_matches(const Row& row, std::string_view search) {
  if (search.empty()) return true;
  return matches_lowered(row, lower_unicode(search));
}

std::vector<Row> filter_rows(std::vector<Row> rows, std::string_view search) {
  if (search.empty()) return rows;
  const std::string q = lower_unicode(search);
  std::erase_if(rows, [&](const Row& r) { return !matches_lowered(r, q); });
  return rows;
}
