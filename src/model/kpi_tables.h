// What most report pages share about incoming department calls: the six KPI
// cards, the ten-column comparison row and table, the per-department chart and table,
// and the row tests that trim empty hours.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/collectors.h"
#include "base/compact_json.h"
#include "model/view_model.h"

// The reply's service-level threshold "sl" in seconds: a JSON integer that fits a signed
// 64-bit value; 20 when it is missing, floating point, not a number or too large.
std::int64_t report_threshold(JsonRef reply);

// The six cards of a KPI object ("n", "ans", "un", "sl", "aw", "mw", "at", "tt");
// `threshold` is only shown.
KpisBlock incoming_kpis(JsonRef kpis, std::int64_t threshold);

// The ten comparison cells of one KPI object, `label` first.
NewRow queue_kpi_row(std::string label, JsonRef kpi);

// Ten columns (`first_header`, then the fixed nine), one row per item (a label and its
// KPI object; a null pointer reads as an empty object) in order, and the totals row
// "Σύνολο" of `totals`. Unsorted.
Table comparison_table(std::string id, std::string title, std::string first_header,
                       const std::vector<LabelledRow>& items, JsonRef totals);

// Answered and unanswered bars per "per_queue" row, horizontal.
Chart per_queue_chart(JsonRef reply);

// The comparison table of the "per_queue" rows with the totals of "kpis" and an
// eleventh column, the average wait of unanswered calls ("uw").
Table per_queue_table(JsonRef reply);

// Row tests over an array of rows; `i` is an index of that array.
bool has_calls(JsonRef rows, std::size_t i);      // "n" > 0
bool has_any_calls(JsonRef rows, std::size_t i);  // "n" + "direct" + "outgoing" > 0
bool has_outgoing(JsonRef rows, std::size_t i);   // "out_n" > 0

using RowTest = bool (*)(JsonRef rows, std::size_t i);

// The rows from the first to the last index that passes `test`, both included, as an
// array; none when no row passes.
std::optional<JsonRowRefs> busy_rows(JsonRef rows, RowTest test);
