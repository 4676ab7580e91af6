// Row orders of the report model: a table re-sorted on one column (the header click),
// JSON report rows by their "answered" count, and the (length, bytes) order of
// extension numbers. Every sort is stable.
#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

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

// The "answered" member as a number (an integer or a float); 0 for anything else.
double answered_key(const Json& row);
// Whether row a goes before row b: more answered first, a NaN count last.
bool answered_before(const Json& a, const Json& b);
// Inserts `row` after every row with at least its count, keeping the list ordered.
void insert_row_by_answered(std::vector<Json>& rows, Json row);
// Merges two lists ordered by answered; on equal counts the rows of `first` come first.
std::vector<Json> merge_rows_by_answered(std::vector<Json> first, std::vector<Json> second);
// Orders the rows by answered, most first; equal counts keep their order.
void sort_rows_by_answered(std::vector<Json>& rows);

// Shorter text first, then by bytes: "9" < "10" < "100", "Z" < "AB".
bool numeric_string_less(std::string_view a, std::string_view b);
