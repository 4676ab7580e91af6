// The local options a page's builder may take besides the reply.
#pragma once
#include <cstdint>
#include <string>

// Grouping of the traffic report: 0 hour, 1 day, 2 weekday, 3 month.
enum class TrafficGrouping : std::uint8_t { Hour = 0, Day = 1, Weekday = 2, Month = 3 };

struct ReportInputs {
  std::string search;  // trimmed
  bool only_not_answered_later = true;
  TrafficGrouping grouping = TrafficGrouping::Hour;
};
