// Report titles, saved-report descriptions, the server's default service level and the
// call-time cell that starts every call list.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/json_read.h"
#include "model/view_model.h"

// Greek title of a report kind key (exact, case-sensitive); "–" for any other key.
std::string_view lookup_report_title(std::string_view key);

// Display title of a saved definition {"type", "params": {"view"}}: the title of the page
// of that kind and view ("Κλήσεις ομάδων", ...); a view no page has, or none, names the
// kind's own page; "–" for a kind no page has.
std::string describe_saved_report(const Json& saved);

// The server's "settings"."default_sl" (an integer or an integer text); 20 otherwise.
std::int64_t read_default_service_level(const Json& meta);

// A call's start time "%Y-%m-%dT%H:%M:%S" as "Δευ 14/12 09:05" with the seconds since
// 1970 (no zone conversion) as value; any other text unchanged with value 0. Kind
// timestamp, no link, no flags.
NewCell format_call_time(std::string_view t);
