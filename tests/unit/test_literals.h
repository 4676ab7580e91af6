// Values tests write as literals: JSON (J throws on a typing error, parse gives null),
// a NaN, the fixed "today" of the date tests.
#pragma once
#include <chrono>
#include <limits>

#include "base/json_read.h"
#include "base/text_helpers.h"

inline Json J(const char* s) { return Json::parse(s); }
inline Json parse(const char* s) { return parse_json_or_null(s); }
inline const double kNaN = std::numeric_limits<double>::quiet_NaN();
inline const Date kToday{std::chrono::year{2026}, std::chrono::month{12}, std::chrono::day{16}};
