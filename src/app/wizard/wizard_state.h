// The open report wizard.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "app/reports/report_state.h"

// The wizard's steps in order; the window counts them from 1.
enum class WizardStep : std::uint8_t { Kind = 0, Period = 1, Queues = 2, Agents = 3, Options = 4, Name = 5 };
inline constexpr std::size_t WIZARD_STEPS = 6;
inline constexpr WizardStep kLastWizardStep = WizardStep::Name;

// The step's place from 0, and the step at a place (a place beyond the last is the last).
inline constexpr std::size_t wizard_step_index(WizardStep s) { return static_cast<std::size_t>(s); }
inline constexpr WizardStep wizard_step_at(std::size_t i) {
  return static_cast<WizardStep>(i < WIZARD_STEPS ? i : WIZARD_STEPS - 1);
}

struct WizardState {
  WizardStep step = WizardStep::Kind;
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
