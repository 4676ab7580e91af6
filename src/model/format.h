// Display formats shared by every page: JSON values as text, counts, percentages,
// durations, dates with Greek weekday names, phone numbers and heading capitals.
// All pure: input that does not parse comes back unchanged, nothing fails.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/text_helpers.h"
#include "base/compact_json.h"
#include "base/json_read.h"

// Greek name tables; index 0 is Monday and January.
inline constexpr std::array<std::string_view, 7> WEEKDAY_SHORT{"Δευ", "Τρι", "Τετ", "Πεμ", "Παρ", "Σαβ", "Κυρ"};
inline constexpr std::array<std::string_view, 7> WEEKDAY_FULL{"Δευτέρα",   "Τρίτη",   "Τετάρτη", "Πέμπτη",
                                                               "Παρασκευή", "Σάββατο", "Κυριακή"};
inline constexpr std::array<std::string_view, 12> MONTH_NAMES{
    "Ιανουάριος", "Φεβρουάριος", "Μάρτιος",   "Απρίλιος",  "Μάιος",     "Ιούνιος",
    "Ιούλιος",    "Αύγουστος",   "Σεπτέμβριος", "Οκτώβριος", "Νοέμβριος", "Δεκέμβριος"};

// Empty for null, a string unchanged, anything else its compact JSON text.
std::string json_text(const Json& v);
std::string json_text(JsonRef v);

// White space (Unicode) removed at both ends.
std::string trim_unicode(std::string_view s);

// The heading form of a title: Greek accents removed, then upper case.
std::string upper_without_accents(std::string_view s);

// Whole number nearest to x (halves away from zero, saturating, NaN as 0) with "."
// between groups of three digits: 1234567.4 gives "1.234.567".
std::string fmt_count(double x);

// a·100/b with one decimal and a decimal comma ("12,5%"); "–" when b is not above 0.
std::string fmt_percent(double a, double b);

// x with exactly one decimal (the nearest, ties to even), a decimal comma and no
// thousands groups: 1234.56 gives "1234,6".
std::string fmt_decimal(double x);

// Seconds as "m:ss" below one hour and "h:mm:ss" from one hour on; rounded half away
// from zero, negative or NaN as 0: 7 gives "0:07", 3600 gives "1:00:00".
std::string fmt_duration(double seconds);

// A calendar date and time read as written, with no time-zone conversion.
struct DateTime {
  Date date;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// Strict readers of "%Y-%m-%d" and "%Y-%m-%d{sep}%H:%M:%S": the whole text must match
// and the date must exist (2024-02-30 does not).
std::optional<Date> parse_date(std::string_view s);
std::optional<DateTime> parse_date_time(std::string_view s, char separator);

// 0 for Monday to 6 for Sunday.
unsigned weekday_index(Date d);
// Seconds from 1970-01-01 00:00:00 to the date and time, both taken in the same zone.
std::int64_t seconds_since_epoch(const DateTime& t);

// At least two characters, a zero added before one digit: 7 gives "07", -1 gives "-1".
std::string fmt_two_digits(std::int64_t v);
// The date as "%d/%m/%Y" ("05/01/2026").
std::string fmt_day_month_year(Date d);

// "%Y-%m-%d %H:%M:%S" as "%d/%m/%Y %H:%M:%S"; any other text unchanged.
std::string fmt_datetime(std::string_view s);
// "%Y-%m-%dT%H:%M:%S" as "%d/%m %H:%M"; any other text unchanged.
std::string fmt_short_datetime(std::string_view s);
// "%Y-%m-%d" as the short weekday and "%d/%m" ("Τρι 05/03"); any other text unchanged.
std::string day_label(std::string_view s);

// The phone number trimmed; "+30" or "0030" followed by exactly ten ASCII digits
// becomes the ten digits.
std::string normalize_number(std::string_view s);
