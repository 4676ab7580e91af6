#include <gtest/gtest.h>

#include "model/calendar.h"

TEST(Calendar, MonthGridStartsOnMonday) {
  struct Case {
    int year;
    unsigned month;
    std::size_t first_cell;  // where day 1 sits
    unsigned last_day;
  };
  const Case cases[] = {
      {2026, 12, 1, 31},  // Tuesday 1 December 2026
      {2024, 2, 3, 29},   // Thursday, a leap February
      {2026, 2, 6, 28},   // Sunday: the last cell of the first row
      {2027, 3, 0, 31},   // Monday
  };
  for (const auto& c : cases) {
    MonthGrid g = month_grid(c.year, c.month);
    EXPECT_EQ(g.days[c.first_cell], 1u) << c.year << "-" << c.month;
    for (std::size_t i = 0; i < c.first_cell; ++i) EXPECT_EQ(g.days[i], 0u);
    EXPECT_EQ(g.days[c.first_cell + c.last_day - 1], c.last_day);
    EXPECT_EQ(g.days[c.first_cell + c.last_day], 0u);
  }
  // A month that is not one gives an empty grid.
  for (unsigned d : month_grid(2026, 13).days) EXPECT_EQ(d, 0u);
}

TEST(Calendar, ShiftAcrossYears) {
  int y = 2026;
  unsigned m = 1;
  shift_month(y, m, -1);
  EXPECT_EQ(y, 2025);
  EXPECT_EQ(m, 12u);
  shift_month(y, m, 13);
  EXPECT_EQ(y, 2027);
  EXPECT_EQ(m, 1u);
  y = 0;
  m = 1;
  shift_month(y, m, -1);
  EXPECT_EQ(y, -1);
  EXPECT_EQ(m, 12u);
}

TEST(Calendar, Text) {
  EXPECT_EQ(picker_text({2026, 1, 5}), "05/01/2026");
  EXPECT_EQ(picker_text({2031, 12, 31}), "31/12/2031");
}
