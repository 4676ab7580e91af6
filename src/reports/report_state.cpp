/*
 * Maps period presets to their storage keys and display labels, and keys back to presets, through
 * two tables indexed by preset number.
 */
#include "reports/report_state.h"

#include <array>

namespace {
// The order must match the cases of period_range; a renamed key makes values stored under the old
// text read back as custom.
constexpr std::array<std::string_view, 9> kKeys{"today",      "yesterday",  "this_week", "last_week", "this_month",
                                                 "last_month", "this_year",  "last_year", "custom"};
constexpr std::array<std::string_view, 9> kLabels{"Σήμερα",         "Χθες",
                                                  "Αυτή η εβδομάδα", "Προηγούμενη εβδομάδα",
                                                  "Αυτός ο μήνας",   "Προηγούμενος μήνας",
                                                  "Αυτό το έτος",    "Προηγούμενο έτος",
                                                  "Προσαρμοσμένη"};
}  // namespace

// Numbers above 8 fall back to the custom entry, which keeps the index inside the table.
std::string_view period_key(PeriodPreset p) { return kKeys[p < 9 ? p : 8]; }
std::string_view period_preset_label(PeriodPreset p) { return kLabels[p < 9 ? p : 8]; }

PeriodPreset period_from_key(std::string_view key) {
  for (PeriodPreset i = 0; i < 9; ++i)
    if (kKeys[i] == key) return i;
  return PERIOD_CUSTOM;
}
