// Small helpers the report builders fill tables with: text and one-decimal cells, the
// two-cell label row, and the six-cell row of the outgoing calls per-day table.
#pragma once
#include <string>

#include "model/view_model.h"

// A plain cell: the text, value 0, kind text, no link, neither flag.
Cell text_cell(std::string text);

// x with one decimal and a decimal comma ("1234,6"), value x, kind count.
Cell make_decimal_cell(double x);

// Appends the row [text cell of `label`, `cell`]; headers, totals and sort state stay.
void push_label_row(Table& table, const std::string& label, Cell cell);

// Day label, calls, answered, % answered (-1 without calls), average talk and total talk.
Row build_outgoing_day_row(std::string label, double calls, double answered, double talk);
