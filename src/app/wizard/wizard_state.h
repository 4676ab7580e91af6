// The open report wizard.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "app/reports/report_state.h"

struct WizardState {
  std::size_t step = 0;  // 0..5
  std::string type = "summary";
  std::string name;
  PeriodPreset period = PERIOD_LAST_WEEK;
  PickerDate from;
  PickerDate to;
  std::set<std::string> queues;
  std::set<std::string> agents;
  bool filter_agents = false;
  std::int64_t sl = 20;
  std::optional<std::int64_t> shift_id;
  bool open_after_save = true;
};
