// The by-agent page: KPI cards, answered calls per extension (chart and table), the
// workload table, and the extension × day, department and hour heat maps.
#pragma once
#include <string>
#include <vector>

#include "model/collectors.h"
#include "base/json_read.h"
#include "model/view_model.h"

// Extensions with answered calls (most first, ties in reply order) against `columns`,
// filled from each "per_agent" element's `row_key` object; heat map with a totals row.
Table build_agent_matrix_table(const Json& reply, std::string id, std::string title, std::string_view row_key,
                               const std::vector<ColumnKey>& columns);

// The elements whose "answered" is a number above 0, in order.
std::vector<Json> keep_answered_rows(std::vector<Json> rows);

std::vector<ViewBlock> build_by_agent_page(const Json& reply);
