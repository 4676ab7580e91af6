// Stand-in until the table order lands.
#include "model/sort.h"

void sort_table_by_column(Table& table, std::size_t column) { table.sort = SortState{column, true}; }
