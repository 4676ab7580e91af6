// Stand-in until the table order lands.
#pragma once
#include <cstddef>

#include "model/view_model.h"

void sort_table_by_column(Table& table, std::size_t column);
