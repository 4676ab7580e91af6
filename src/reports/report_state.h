// The records the report pages keep in the application: period presets, the loaded
// report, the traffic grouping and the open wizard.
#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "main/pages.h"
#include "main/text_helpers.h"
#include "model/json_read.h"

// 0 today, 1 yesterday, 2 this week, 3 last week, 4 this month, 5 last month,
// 6 this year, 7 last year, 8 custom. Weeks start on Monday.
using PeriodPreset = std::uint8_t;
inline constexpr PeriodPreset PERIOD_TODAY = 0;
inline constexpr PeriodPreset PERIOD_CUSTOM = 8;

std::string_view period_key(PeriodPreset p);
std::string_view period_preset_label(PeriodPreset p);
// A stored key back to its preset; a key outside the list is custom.
PeriodPreset period_from_key(std::string_view key);

// Grouping of the traffic report: 0 hour, 1 day, 2 weekday, 3 month.
enum class TrafficGrouping : std::uint8_t { Hour = 0, Day = 1, Weekday = 2, Month = 3 };

struct LoadedReport {
  Json reply;
  Page page = Page::Dashboard;
  std::string period_text;
};

// The open report wizard.
struct WizardState {
  std::size_t step = 0;  // 0..5
  std::string type = "summary";
  std::string name;
  PeriodPreset period = 3;  // last week
  PickerDate from;
  PickerDate to;
  std::set<std::string> queues;
  std::set<std::string> agents;
  bool filter_agents = false;
  std::int64_t sl = 20;
  std::optional<std::int64_t> shift_id;
  bool open_after_save = true;
};
