// The shifts page: the rows of its list, the new shift, the weekday boxes of the form, the
// save and the deletion it asks to confirm.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/admin/admin_actions.h"
#include "app/admin/admin_state.h"
#include "base/json_read.h"

inline constexpr std::string_view SHIFTS_INTRO =
    "Οι βάρδιες περιορίζουν μια αναφορά στις κλήσεις που ξεκίνησαν μέσα στο ωράριο (επιλογή «Βάρδια» στη γραμμή "
    "φίλτρων). Βάρδια που περνάει τα μεσάνυχτα (π.χ. 22:00–06:00) υποστηρίζεται.";
inline constexpr std::array<std::string_view, 4> SHIFT_HEADERS{"Όνομα", "Ωράριο", "Ημέρες", ""};

struct ShiftRow {
  std::string name;
  std::string hours;  // "{start} – {end}"
  std::string days;   // the weekday names joined with ", "
  std::optional<std::int64_t> id;  // editing is offered only with one
};

// The short name of a "weekdays" member: a number by its index (truncated, negatives as
// 0, above 6 as 6); anything else "Δευ".
std::string_view shift_day_name(const Json& day);
std::string shift_days_text(const Json& weekdays);
std::vector<ShiftRow> shift_rows(const Json& items);

// "+ Νέα βάρδια": no name, 08:00 to 16:00, Monday to Friday, no "id".
Json new_shift_record();

// The weekday boxes: ticked when "weekdays" holds the index as an integer. Ticking appends
// the index, unticking removes every copy; the list keeps the order of the ticks.
bool shift_day_ticked(const Json& record, int day);
void set_shift_day(Json& record, int day, bool ticked);

// POST "/shifts" with the whole record.
act::AdminWrite shift_save_write(const Json& record);
// The question before deleting a stored shift; none without an integer id.
std::optional<AdminConfirm> shift_delete_confirm(const Json& record);
