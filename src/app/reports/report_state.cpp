/*
 * Converts period presets to stored keys and Greek labels and back, tracks whether a newly opened
 * page has been drawn yet, and wraps replies so that the last owner does not free them in place.
 * Both tables are indexed by the preset's number, so their order must follow the PERIOD_
 * constants.
 */
#include "app/reports/report_state.h"

#include <array>

#include "base/free_later.h"

namespace {
constexpr std::array<std::string_view, PERIOD_COUNT> kKeys{"today",      "yesterday",  "this_week", "last_week", "this_month",
                                                           "last_month", "this_year",  "last_year", "custom"};
constexpr std::array<std::string_view, PERIOD_COUNT> kLabels{"Σήμερα",         "Χθες",
                                                             "Αυτή η εβδομάδα", "Προηγούμενη εβδομάδα",
                                                             "Αυτός ο μήνας",   "Προηγούμενος μήνας",
                                                             "Αυτό το έτος",    "Προηγούμενο έτος",
                                                             "Προσαρμοσμένη"};
}  // namespace

// A number past the table reads the custom entry, so 12 gives "custom".
std::string_view period_key(PeriodPreset p) { return kKeys[p < PERIOD_COUNT ? p : PERIOD_CUSTOM]; }
std::string_view period_preset_label(PeriodPreset p) { return kLabels[p < PERIOD_COUNT ? p : PERIOD_CUSTOM]; }

PeriodPreset period_from_key(std::string_view key) {
  for (PeriodPreset i = 0; i < PERIOD_COUNT; ++i)
    if (kKeys[i] == key) return i;
  return PERIOD_CUSTOM;
}

void note_page_opened(ReportState& r) { r.page_openings += 1; }

// Several openings before a drawing count as one: with 3 openings and 1 drawn it returns true
// once, leaving both at 3.
bool take_page_opening(ReportState& r) {
  if (r.openings_drawn == r.page_openings) return false;
  r.openings_drawn = r.page_openings;
  return true;
}

std::shared_ptr<const CompactJson> share_reply(CompactJson reply) {
  return std::shared_ptr<const CompactJson>(
      new CompactJson(std::move(reply)),
      [](const CompactJson* j) { free_in_background(std::unique_ptr<const CompactJson>(j)); });
}
