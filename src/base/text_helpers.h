// Small text and date helpers shared by most pages.
#pragma once
#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The parts one after the other with `sep` between them.
std::string join_texts(const std::vector<std::string>& parts, std::string_view sep);

// UTF-8 text, walked here only: a byte inside a character (10xxxxxx), not its first byte.
constexpr bool utf8_continues(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }
// Characters (code points) of UTF-8 text, not bytes.
std::size_t utf8_length(std::string_view s);
// The byte length of the first `max_chars` characters of UTF-8 text (all of it when shorter).
std::size_t utf8_prefix_bytes(std::string_view text, std::size_t max_chars);
// Where the character ending just before byte `end` starts, not before `begin`.
std::size_t utf8_last_start(std::string_view s, std::size_t begin, std::size_t end);

// Appends `in` to `out` with the lower-case accented Greek vowels made plain.
void strip_greek_accents(std::string_view in, std::string& out);

// The calendar date the program computes with, and the date the picker widget edits.
using Date = std::chrono::year_month_day;
struct PickerDate {
  int year = 1970;
  unsigned month = 1;
  unsigned day = 1;
  bool operator==(const PickerDate&) const = default;
  auto operator<=>(const PickerDate&) const = default;
};

PickerDate to_picker_date(Date d);
Date from_picker_date(PickerDate d);

// A moment in the local time zone; none when the system cannot convert it.
std::optional<std::tm> local_time(std::time_t t);

// The local time of day now, as "%H:%M:%S".
std::string local_time_of_day();
// Today's date in the local time zone.
Date local_today();
// Adds (or with a negative n subtracts) whole days.
Date add_days(Date d, int n);
