// Row orders of the report model: a table re-sorted on one column (the header click),
// JSON report rows by their "answered" count, and the (length, bytes) order of
// extension numbers. Every sort is stable.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/compact_json.h"
#include "base/json_read.h"
#include "model/view_model.h"

// Sorts the body rows on `column` and records the column and direction in `table.sort`.
// Clicking the sorted column again flips the direction; a new column starts ascending
// for text and descending for every other kind (judged by the first row's cell).
// Numbers sort by value, texts by their UTF-8 bytes. Where a column mixes kinds, numeric
// cells come first (by value, NaN after the numbers), then text cells (by bytes), in
// either direction. The totals row is never moved. A column beyond the headers is ignored.
// A table with a row selection keeps its rows in place and reorders the selection.
void sort_table_by_column(Table& table, std::size_t column);

// Whether row a's cell comes before row b's cell in the order above (ascending when
// `ascending`, else descending). A strict weak order in both directions.
bool cell_before(const Cell& a, const Cell& b, bool ascending);

// The direction a click on `column` sorts in: the other one on the sorted column, else
// ascending for a text (or missing, or no shown row) first cell and descending otherwise.
bool click_sorts_ascending(const std::optional<SortState>& sort, std::size_t column, const Row* first_shown);

// A column's order worked out once, so that sorting a million rows compares numbers: each
// row's class (0 a number, 1 a number without a value, 2 a text, 3 a row without the
// column) and its key within the class (a number's order-preserving bits, a text's rank
// among the column's texts by bytes). Equal cells get equal keys.
struct ColumnSortKeys {
  std::vector<std::uint8_t> cls;
  std::vector<std::uint64_t> key;
  bool mixed = false;  // more than one class
};
ColumnSortKeys column_sort_keys(RowSpan rows, std::size_t column);
// Reorders `selection` (indices into the rows the keys were made of) as a stable sort by
// the column in that direction does (the order of cell_before).
void sort_selection(std::vector<std::uint32_t>& selection, const ColumnSortKeys& keys, bool ascending);
// The indices of `texts` in ascending byte order (ties in no particular order).
std::vector<std::uint32_t> text_order(const std::vector<std::string_view>& texts);

// The "answered" member as a number (an integer or a float); 0 for anything else.
double answered_key(JsonRef row);
// Whether count a goes before count b: more first, a NaN count last.
bool answered_count_before(double a, double b);
// Whether row a goes before row b by their answered counts.
bool answered_before(JsonRef a, JsonRef b);
// Inserts `row` after every row with at least its count, keeping the list ordered: rows
// inserted one by one end up ordered by answered, most first, equal counts in their order.
void insert_row_by_answered(std::vector<JsonRef>& rows, JsonRef row);

// Shorter text first, then by bytes: "9" < "10" < "100", "Z" < "AB".
bool numeric_string_less(std::string_view a, std::string_view b);
