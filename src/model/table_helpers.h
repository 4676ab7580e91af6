// Small helpers the report builders fill tables with: text, count, percentage, duration
// and one-decimal cells, the two-cell label row, and the six-cell row of the outgoing
// calls per-day table.
#pragma once
#include <string>

#include "model/view_model.h"

// A plain cell: the text, value 0, kind text, no link, neither flag.
NewCell text_cell(std::string text);

// fmt_count(x), value x, kind count.
NewCell count_cell(double x);

// fmt_percent(a, b), value a / b (-1 when b is not above 0), kind percentage.
NewCell percent_cell(double a, double b);

// fmt_duration(seconds), value the seconds unrounded, kind duration.
NewCell duration_cell(double seconds);

// A heat-map cell: fmt_count(x), or "·" when x is not above 0; value x, kind heat.
NewCell heat_cell(double x);

// x with one decimal and a decimal comma ("1234,6"), value x, kind count.
NewCell make_decimal_cell(double x);

// Appends the row [text cell of `label`, `cell`]; headers, totals and sort state stay.
void push_label_row(Table& table, const std::string& label, NewCell cell);

// The "Σύνολο" row of a matrix of counts: one count per column, then their sum.
NewRow count_totals_row(const std::vector<double>& column_totals);

// Day label, calls, answered, % answered (-1 without calls), average talk and total talk.
NewRow build_outgoing_day_row(std::string label, double calls, double answered, double talk);
