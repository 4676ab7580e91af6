/*
 * Walks UTF-8 by finding the bytes that start a character, without checking that the text is
 * valid, and does its date arithmetic with chrono's calendar types. The clock readers share one
 * path: the current time goes through local_time into a tm, from which the text or the date is
 * taken.
 */
#include "base/text_helpers.h"

#include <ctime>

std::size_t utf8_length(std::string_view s) {
  std::size_t n = 0;
  for (char c : s) n += !utf8_continues(c);
  return n;
}

std::size_t utf8_prefix_bytes(std::string_view text, std::size_t max_chars) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (utf8_continues(text[i])) continue;
    // Tested only where the next character starts, so the last one kept has all its bytes: for
    // "αβγ" and 2 the result is 4.
    if (chars == max_chars) return i;
    ++chars;
  }
  return text.size();
}

std::size_t utf8_last_start(std::string_view s, std::size_t begin, std::size_t end) {
  // `end` must be greater than `begin`, or this steps outside the range.
  std::size_t k = end - 1;
  while (k > begin && utf8_continues(s[k])) --k;
  return k;
}

void strip_greek_accents(std::string_view in, std::string& out) {
  // A replacement is as long as the letter it replaces, so this room is enough. `in` must not view
  // `out`, whose buffer may move here.
  out.reserve(out.size() + in.size());
  for (std::size_t i = 0; i < in.size();) {
    // Every letter of the table is two bytes of UTF-8: CE xx or CF xx.
    if (i + 1 < in.size()) {
      auto a = static_cast<unsigned char>(in[i]);
      auto b = static_cast<unsigned char>(in[i + 1]);
      const char* plain = nullptr;
      if (a == 0xCE) {
        switch (b) {
          case 0x90: plain = "ι"; break;  // ΐ
          case 0xAC: plain = "α"; break;  // ά
          case 0xAD: plain = "ε"; break;  // έ
          case 0xAE: plain = "η"; break;  // ή
          case 0xAF: plain = "ι"; break;  // ί
          case 0xB0: plain = "υ"; break;  // ΰ
        }
      } else if (a == 0xCF) {
        switch (b) {
          case 0x8A: plain = "ι"; break;  // ϊ
          case 0x8B: plain = "υ"; break;  // ϋ
          case 0x8C: plain = "ο"; break;  // ό
          case 0x8D: plain = "υ"; break;  // ύ
          case 0x8E: plain = "ω"; break;  // ώ
        }
      }
      if (plain) {
        out += plain;
        i += 2;
        continue;
      }
    }
    // Other bytes are copied singly; a continuation byte is never CE or CF, so no match can start
    // inside a character.
    out += in[i];
    ++i;
  }
}

PickerDate to_picker_date(Date d) {
  return PickerDate{static_cast<int>(d.year()), static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day())};
}

Date from_picker_date(PickerDate d) {
  return Date{std::chrono::year{d.year}, std::chrono::month{d.month}, std::chrono::day{d.day}};
}

std::optional<std::tm> local_time(std::time_t t) {
  std::tm tm{};
#ifdef _WIN32
  // Both variants fill the caller's own tm rather than a shared buffer, but the argument order and
  // the sign of failure differ.
  if (localtime_s(&tm, &t) != 0) return std::nullopt;
#else
  if (!localtime_r(&t, &tm)) return std::nullopt;
#endif
  return tm;
}

namespace {
std::tm local_now() { return local_time(std::time(nullptr)).value_or(std::tm{}); }
}  // namespace

std::string local_time_of_day() {
  std::tm tm = local_now();
  char buf[16];
  std::strftime(buf, sizeof buf, "%H:%M:%S", &tm);
  return buf;
}

Date local_today() {
  std::tm tm = local_now();
  // A tm counts years from 1900 and months from 0: 124, 1 and 29 give 2024-02-29.
  return Date{std::chrono::year{tm.tm_year + 1900}, std::chrono::month{static_cast<unsigned>(tm.tm_mon + 1)},
              std::chrono::day{static_cast<unsigned>(tm.tm_mday)}};
}

Date add_days(Date d, int n) {
  // Counting in days carries over month ends: 2024-02-28 plus 2 is 2024-03-01.
  return Date{std::chrono::sys_days{d} + std::chrono::days{n}};
}

std::string join_texts(const std::vector<std::string>& parts, std::string_view sep) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // Empty parts keep their separators: "a", "" and "b" with "," give "a,,b".
    if (i) out += sep;
    out += parts[i];
  }
  return out;
}
