/*
 * Lays a month out in a grid of weeks, steps a year and month pair across year ends, and formats a
 * picked date.
 */
#include "model/calendar.h"

#include <chrono>
#include <cstdio>

MonthGrid month_grid(int year, unsigned month) {
  using namespace std::chrono;
  MonthGrid g;
  g.year = year;
  g.month = month;
  year_month ym{std::chrono::year{year}, std::chrono::month{month}};
  if (!ym.ok()) return g;
  weekday first{sys_days{ym / 1}};
  // Sunday is encoded as 0, so (0 + 6) % 7 = 6 puts it last.
  unsigned lead = (first.c_encoding() + 6) % 7;  // Monday 0 .. Sunday 6
  unsigned count = static_cast<unsigned>((ym / last).day());
  for (unsigned d = 1; d <= count && lead + d - 1 < g.days.size(); ++d) g.days[lead + d - 1] = d;
  return g;
}

void shift_month(int& year, unsigned& month, int delta) {
  int index = year * 12 + static_cast<int>(month) - 1 + delta;
  // Rounds down for negative indexes too: index -1 gives year -1 and month 12.
  year = index >= 0 ? index / 12 : (index - 11) / 12;
  month = static_cast<unsigned>(index - year * 12) + 1;
}

std::string picker_text(PickerDate d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02u/%02u/%04d", d.day, d.month, d.year);
  return buf;
}
