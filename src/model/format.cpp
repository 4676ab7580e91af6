#include "model/format.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include "main/text_helpers.h"

std::string json_text(const Json& v) {
  if (v.is_null()) return {};
  if (v.is_string()) return v.get<std::string>();
  return v.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string trim_unicode(std::string_view s) {
  auto is_space_at = [&](std::size_t i, std::size_t& len) {
    UChar32 c;
    int32_t off = static_cast<int32_t>(i);
    int32_t start = off;
    U8_NEXT(s.data(), off, static_cast<int32_t>(s.size()), c);
    len = static_cast<std::size_t>(off - start);
    return c >= 0 && u_isUWhiteSpace(c);
  };
  std::size_t begin = 0, len = 0;
  while (begin < s.size() && is_space_at(begin, len)) begin += len;
  std::size_t end = s.size();
  while (end > begin) {
    // Step back to the start of the last character.
    std::size_t k = end - 1;
    while (k > begin && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80) --k;
    if (!is_space_at(k, len) || k + len != end) break;
    end = k;
  }
  return std::string(s.substr(begin, end - begin));
}

std::string upper_without_accents(std::string_view s) {
  std::string plain;
  strip_greek_accents(s, plain);
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(plain);
  u.toUpper(icu::Locale::getRoot());
  std::string out;
  u.toUTF8String(out);
  return out;
}
