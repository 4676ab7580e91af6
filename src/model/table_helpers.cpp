#include "model/table_helpers.h"

#include "model/format.h"

namespace {
Cell number_cell(std::string text, double value, CellKind kind) {
  Cell c;
  c.text = std::move(text);
  c.value = value;
  c.kind = kind;
  return c;
}
}  // namespace

Cell text_cell(std::string text) {
  Cell c;
  c.text = std::move(text);
  return c;
}

Cell make_decimal_cell(double x) { return number_cell(fmt_decimal(x), x, CellKind::Count); }

void push_label_row(Table& table, const std::string& label, Cell cell) {
  Row row;
  row.reserve(2);
  row.push_back(text_cell(label));
  row.push_back(std::move(cell));
  table.rows.push_back(std::move(row));
}

Row build_outgoing_day_row(std::string label, double calls, double answered, double talk) {
  double average = answered > 0.0 ? talk / answered : 0.0;
  Row row;
  row.reserve(6);
  row.push_back(text_cell(std::move(label)));
  row.push_back(number_cell(fmt_count(calls), calls, CellKind::Count));
  row.push_back(number_cell(fmt_count(answered), answered, CellKind::Count));
  row.push_back(number_cell(fmt_percent(answered, calls), calls > 0.0 ? answered / calls : -1.0, CellKind::Percent));
  row.push_back(number_cell(fmt_duration(average), average, CellKind::Duration));
  row.push_back(number_cell(fmt_duration(talk), talk, CellKind::Duration));
  return row;
}
