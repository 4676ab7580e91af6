// The month grid of the date picker: which day sits in which of the 6 × 7 cells (Monday
// first), moving between months, and the picker's display text.
#pragma once
#include <array>
#include <string>

#include "base/text_helpers.h"

struct MonthGrid {
  int year = 2024;
  unsigned month = 1;                 // 1..12
  std::array<unsigned, 42> days{};    // day of the month per cell; 0: the cell is empty
};

MonthGrid month_grid(int year, unsigned month);

// The years the date pickers' year chooser lists.
inline constexpr int PICKER_FIRST_YEAR = 2024;
inline constexpr int PICKER_LAST_YEAR = 2030;

// The month `delta` months away (across years).
void shift_month(int& year, unsigned& month, int delta);

// The date as "%d/%m/%Y" (05/01/2026).
std::string picker_text(PickerDate d);

