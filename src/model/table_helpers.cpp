/*
 * Makes table cells that carry both a display text and the raw number behind it, and assembles the
 * few row shapes that report builders share. Numeric cells go through one constructor, so
 * formatting never changes the value used for sorting.
 */
#include "model/table_helpers.h"

#include "model/format.h"

namespace {
NewCell number_cell(std::string text, double value, CellKind kind) {
  NewCell c;
  c.text = std::move(text);
  c.value = value;
  c.kind = kind;
  return c;
}
}  // namespace

NewCell text_cell(std::string text) {
  NewCell c;
  c.text = std::move(text);
  return c;
}

NewCell count_cell(double x) { return number_cell(fmt_count(x), x, CellKind::Count); }

NewCell percent_cell(double a, double b) {
  // The value -1 puts a percentage without a base below a real 0% when sorting, and avoids a
  // division by zero.
  return number_cell(fmt_percent(a, b), b > 0.0 ? a / b : -1.0, CellKind::Percent);
}

NewCell duration_cell(double seconds) { return number_cell(fmt_duration(seconds), seconds, CellKind::Duration); }

// The comparison is also false for NaN, which therefore shows as "·".
NewCell heat_cell(double x) { return number_cell(x > 0.0 ? fmt_count(x) : "·", x, CellKind::Heat); }

NewCell make_decimal_cell(double x) { return number_cell(fmt_decimal(x), x, CellKind::Count); }

NewRow count_totals_row(const std::vector<double>& column_totals) {
  NewRow row{text_cell("Σύνολο")};
  // Room for the label in front and the grand total at the end.
  row.reserve(column_totals.size() + 2);
  double all = 0.0;
  for (double v : column_totals) {
    row.push_back(count_cell(v));
    all += v;
  }
  row.push_back(count_cell(all));
  return row;
}

void push_label_row(Table& table, const std::string& label, NewCell cell) {
  NewRow row;
  row.reserve(2);
  row.push_back(text_cell(label));
  row.push_back(std::move(cell));
  table.rows.push_back(std::move(row));
}

NewRow build_outgoing_day_row(std::string label, double calls, double answered, double talk) {
  // Average talk time is per answered call; with none answered it is 0 rather than a division by
  // zero.
  double average = answered > 0.0 ? talk / answered : 0.0;
  NewRow row;
  row.reserve(6);
  row.push_back(text_cell(std::move(label)));
  row.push_back(count_cell(calls));
  row.push_back(count_cell(answered));
  row.push_back(percent_cell(answered, calls));
  row.push_back(duration_cell(average));
  row.push_back(duration_cell(talk));
  return row;
}
