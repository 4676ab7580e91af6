// The by-agent page: KPI cards, answered calls per extension (chart and table), the
// workload table, and the extension × day, department and hour heat maps.
#pragma once
#include <string>
#include <vector>

#include "model/collectors.h"
#include "base/compact_json.h"
#include "model/view_model.h"

// Extensions with answered calls (most first, ties in reply order) against `columns`,
// filled from each "per_agent" element's `row_key` object; heat map with a totals row.
Table build_agent_matrix_table(JsonRef reply, std::string id, std::string title, std::string_view row_key,
                               const std::vector<ColumnKey>& columns);

// The elements whose "answered" is a number above 0, in order.
std::vector<JsonRef> keep_answered_rows(std::vector<JsonRef> rows);

std::vector<ViewBlock> build_by_agent_page(JsonRef reply);
