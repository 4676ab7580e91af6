/*
 * Converts reply values to page text and parses date texts back into numbers. Parsing is done by
 * small readers that share one cursor: each checks its piece and moves the position on, and the
 * public parsers add the check that nothing is left over. The formatters that take a date as text
 * parse it first and return the input when that fails. Numbers are written with std::to_chars, so
 * the process locale has no effect on them.
 */
#include "model/format.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <charconv>
#include <cmath>

#include "base/text_helpers.h"

std::string json_text(const Json& v) {
  if (v.is_null()) return {};
  if (v.is_string()) return v.get<std::string>();
  // The replace handler writes U+FFFD for invalid UTF-8, where the default handler of dump would
  // throw.
  return v.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string json_text(JsonRef v) {
  if (v.is_null()) return {};
  if (v.is_string()) return std::string(v.str());
  return compact_dump(v);
}

std::string trim_unicode(std::string_view s) {
  // Sets len to the bytes taken by the character at i, whether or not it is a space. Malformed
  // UTF-8 gives a negative c and counts as no space.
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
    std::size_t k = utf8_last_start(s, begin, end);
    // The decoded character must end exactly at end; otherwise stray bytes follow it and trimming
    // stops there.
    if (!is_space_at(k, len) || k + len != end) break;
    end = k;
  }
  return std::string(s.substr(begin, end - begin));
}

std::string upper_without_accents(std::string_view s) {
  std::string plain;
  // Accents go first because upper-casing in the root locale keeps them: "ή" would become "Ή" and
  // not "Η".
  strip_greek_accents(s, plain);
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(plain);
  u.toUpper(icu::Locale::getRoot());
  std::string out;
  u.toUTF8String(out);
  return out;
}

std::string fmt_count(double x) {
  // std::round rounds halves away from zero; the clamp keeps NaN and huge values defined.
  std::int64_t n = clamp_to_i64(std::round(x));
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, n);
  std::string_view digits(buf, static_cast<std::size_t>(res.ptr - buf));
  std::string out;
  // The sign is set aside before grouping; counted as a digit it would turn "-123456" into
  // "-.123.456".
  if (!digits.empty() && digits.front() == '-') {
    out += '-';
    digits.remove_prefix(1);
  }
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A dot goes in where the digits still to write are a multiple of three. In "1234567" that is
    // at i = 1 with six left and at i = 4 with three left, giving "1.234.567".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += '.';
    out += digits[i];
  }
  return out;
}

std::string fmt_decimal(double x) {
  // A figure that is not a number reads like a missing one.
  if (!std::isfinite(x)) return "–";
  // A finite double has at most 309 integer digits.
  char buf[400];
  auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 1);
  std::string out(buf, res.ptr);
  for (char& c : out)
    if (c == '.') c = ',';
  return out;
}

std::string fmt_percent(double a, double b) {
  // No base (not above zero, or not a number), or a result that is not finite: "–".
  if (!(b > 0.0)) return "–";
  // The product can overflow even for a finite a, which is why the result is tested again below.
  double p = a * 100.0 / b;
  if (!std::isfinite(p)) return "–";
  return fmt_decimal(p) + "%";
}

namespace {
std::string decimal(std::int64_t v) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

// At least `width` digits, zero-padded on the left (v is never negative here).
std::string padded(std::int64_t v, std::size_t width) {
  std::string d = decimal(v);
  if (d.size() < width) d.insert(0, width - d.size(), '0');
  return d;
}
}  // namespace

std::string fmt_duration(double seconds) {
  // Rounding comes before the split into units, so 3599.6 becomes 3600 and reads "1:00:00" instead
  // of "59:60".
  std::int64_t s = clamp_to_i64(std::round(seconds));
  if (s < 0) s = 0;
  if (s < 3600) return decimal(s / 60) + ":" + padded(s % 60, 2);
  // For 3725 the parts are 3725 / 3600 = 1, 3725 % 3600 / 60 = 2 and 3725 % 60 = 5, giving
  // "1:02:05".
  return decimal(s / 3600) + ":" + padded(s % 3600 / 60, 2) + ":" + padded(s % 60, 2);
}

namespace {
// Reads exactly `width` ASCII digits at `pos`; advances `pos` on success.
bool read_digits(std::string_view s, std::size_t& pos, std::size_t width, int& out) {
  // The length is checked before any byte is read. On failure both pos and out keep their old
  // values.
  if (pos + width > s.size()) return false;
  int v = 0;
  for (std::size_t i = 0; i < width; ++i) {
    char c = s[pos + i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  pos += width;
  return true;
}

bool read_char(std::string_view s, std::size_t& pos, char c) {
  if (pos >= s.size() || s[pos] != c) return false;
  ++pos;
  return true;
}

// On success pos stands just behind the date, so the caller can read on. After a failure it may
// have stopped partway and is of no further use.
std::optional<Date> read_date(std::string_view s, std::size_t& pos) {
  int y = 0, m = 0, d = 0;
  if (!read_digits(s, pos, 4, y) || !read_char(s, pos, '-') || !read_digits(s, pos, 2, m) ||
      !read_char(s, pos, '-') || !read_digits(s, pos, 2, d))
    return std::nullopt;
  Date date{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(m)},
            std::chrono::day{static_cast<unsigned>(d)}};
  // The readers accept any digits; this rejects month 13, day 0 or 2023-02-29.
  if (!date.ok()) return std::nullopt;
  return date;
}

std::string two_digits(unsigned v) { return padded(v, 2); }

std::string day_month(Date d) {
  return two_digits(static_cast<unsigned>(d.day())) + "/" + two_digits(static_cast<unsigned>(d.month()));
}

std::string hour_minute(const DateTime& t) {
  return two_digits(static_cast<unsigned>(t.hour)) + ":" + two_digits(static_cast<unsigned>(t.minute));
}
}  // namespace

std::optional<Date> parse_date(std::string_view s) {
  std::size_t pos = 0;
  auto d = read_date(s, pos);
  // Text after the date fails the parse, even a single space.
  if (!d || pos != s.size()) return std::nullopt;
  return d;
}

std::optional<DateTime> parse_date_time(std::string_view s, char separator) {
  std::size_t pos = 0;
  auto d = read_date(s, pos);
  if (!d) return std::nullopt;
  DateTime t{*d};
  if (!read_char(s, pos, separator) || !read_digits(s, pos, 2, t.hour) || !read_char(s, pos, ':') ||
      !read_digits(s, pos, 2, t.minute) || !read_char(s, pos, ':') || !read_digits(s, pos, 2, t.second) ||
      pos != s.size())
    return std::nullopt;
  // Two digits can be as high as 99, so the ranges are checked here. A leap second written as 60
  // is refused.
  if (t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
  return t;
}

unsigned weekday_index(Date d) {
  // iso_encoding: Monday 1 .. Sunday 7.
  return std::chrono::weekday{std::chrono::sys_days{d}}.iso_encoding() - 1;
}

std::int64_t seconds_since_epoch(const DateTime& t) {
  std::int64_t days = std::chrono::sys_days{t.date}.time_since_epoch().count();
  // 1970-01-02 01:00:05 gives 1 * 86400 + 3600 + 0 + 5 = 90005. Dates before 1970 have a negative
  // day count and give a negative result.
  return days * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

std::string fmt_two_digits(std::int64_t v) {
  // Negative values bypass padded, which is meant for values from 0 up.
  if (v >= 0 && v < 10) return padded(v, 2);
  return decimal(v);
}

std::string fmt_day_month_year(Date d) { return day_month(d) + "/" + padded(static_cast<int>(d.year()), 4); }

std::string fmt_datetime(std::string_view s) {
  // The separator is part of the format: a text with "T" is returned unchanged here, and one with
  // a space is returned unchanged by fmt_short_datetime.
  auto t = parse_date_time(s, ' ');
  if (!t) return std::string(s);
  return fmt_day_month_year(t->date) + " " + hour_minute(*t) + ":" + two_digits(static_cast<unsigned>(t->second));
}

std::string fmt_short_datetime(std::string_view s) {
  auto t = parse_date_time(s, 'T');
  if (!t) return std::string(s);
  return day_month(t->date) + " " + hour_minute(*t);
}

std::string day_label(std::string_view s) {
  auto d = parse_date(s);
  if (!d) return std::string(s);
  return std::string(WEEKDAY_SHORT[weekday_index(*d)]) + " " + day_month(*d);
}

std::string normalize_number(std::string_view s) {
  std::string t = trim_unicode(s);
  auto ten_digits_after = [&](std::string_view prefix) {
    // The exact length is required, so a prefix followed by nine or eleven digits is left alone.
    // Spaces or dashes inside the number also keep the prefix, since each remaining byte must be a
    // digit.
    if (t.size() != prefix.size() + 10 || t.compare(0, prefix.size(), prefix) != 0) return false;
    for (std::size_t i = prefix.size(); i < t.size(); ++i)
      if (t[i] < '0' || t[i] > '9') return false;
    return true;
  };
  if (ten_digits_after("+30")) return t.substr(3);
  if (ten_digits_after("0030")) return t.substr(4);
  return t;
}
