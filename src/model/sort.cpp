#include "model/sort.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {
// Classes in display order: numbers, numbers without a value (NaN), texts. The class
// order is the same in both directions so that the comparison stays a strict weak order
// even in a column that mixes kinds.
int cell_class(const Cell& c) {
  if (c.kind == CellKind::Text) return 2;
  return std::isnan(c.value) ? 1 : 0;
}

bool within_class_less(const Cell& a, const Cell& b, int cls) {
  if (cls == 0) return a.value < b.value;
  if (cls == 2) return std::string_view(a.text) < std::string_view(b.text);  // unsigned bytes
  return false;
}

const Cell* cell_at(const Row& row, std::size_t column) { return column < row.size() ? &row[column] : nullptr; }
}  // namespace

bool cell_before(const Cell& a, const Cell& b, bool ascending) {
  int ca = cell_class(a), cb = cell_class(b);
  if (ca != cb) return ca < cb;
  return ascending ? within_class_less(a, b, ca) : within_class_less(b, a, ca);
}

void sort_table_by_column(Table& table, std::size_t column) {
  if (column >= table.headers.size()) return;
  bool ascending;
  if (table.sort && table.sort->column == column) {
    ascending = !table.sort->ascending;
  } else if (shown_row_count(table) == 0) {
    ascending = true;
  } else {
    const Cell* first = cell_at(shown_row(table, 0), column);
    ascending = !first || first->kind == CellKind::Text;
  }
  table.sort = SortState{column, ascending};
  auto before = [&](const Row& ra, const Row& rb) {
    const Cell* a = cell_at(ra, column);
    const Cell* b = cell_at(rb, column);
    // A row too short for the column (a builder fault) goes last rather than out of bounds.
    if (!a || !b) return a && !b;
    return cell_before(*a, *b, ascending);
  };
  if (table.selection) {
    // The shown rows are reordered by their indices; the rows themselves stay in place.
    std::stable_sort(table.selection->begin(), table.selection->end(),
                     [&](std::uint32_t a, std::uint32_t b) { return before(table.rows[a], table.rows[b]); });
  } else {
    std::stable_sort(table.rows.begin(), table.rows.end(), before);
  }
}

double answered_key(const Json& row) { return num(row, "answered"); }

bool answered_before(const Json& a, const Json& b) {
  double ka = answered_key(a), kb = answered_key(b);
  if (std::isnan(ka)) return false;
  return std::isnan(kb) || ka > kb;
}

void insert_row_by_answered(std::vector<Json>& rows, Json row) {
  auto at = std::upper_bound(rows.begin(), rows.end(), row, answered_before);
  rows.insert(at, std::move(row));
}

std::vector<Json> merge_rows_by_answered(std::vector<Json> first, std::vector<Json> second) {
  std::vector<Json> out;
  out.reserve(first.size() + second.size());
  std::merge(std::make_move_iterator(first.begin()), std::make_move_iterator(first.end()),
             std::make_move_iterator(second.begin()), std::make_move_iterator(second.end()), std::back_inserter(out),
             answered_before);
  return out;
}

void sort_rows_by_answered(std::vector<Json>& rows) { std::stable_sort(rows.begin(), rows.end(), answered_before); }

bool numeric_string_less(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}
