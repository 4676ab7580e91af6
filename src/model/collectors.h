// Ids, labels and series read from reply rows for charts, matrices, notes and selections.
// Each collector reads its input in order and returns one element per input element
// (except the two agent-chart collectors, which share one filter), so labels and series
// collected over the same rows line up by position. Reply data never makes one fail:
// "JSON rows" is a JSON array (anything else reads as no rows), and a missing member or
// an element that is not an object reads as null.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/compact_json.h"
#include "base/json_read.h"
#include "model/labels.h"
#include "model/view_model.h"
#include "model/report_inputs.h"

// References to rows of a reply that outlives the list (the traffic rows of one grouping).
using JsonRowRefs = std::vector<JsonRef>;
// A label with the row it was made from.
using LabelledRow = std::pair<std::string, JsonRef>;
// A matrix column: the key the reply files its values under, and the header shown for it.
using ColumnKey = std::pair<std::string, std::string>;

// All department ids ("queue") and extension ids ("agent") of the server description's lists.
std::set<std::string> collect_queue_ids(JsonRef rows);
std::set<std::string> collect_agent_ids(JsonRef rows);
std::set<std::string> collect_queue_ids(const Json& rows);
std::set<std::string> collect_agent_ids(const Json& rows);
// (text of "queue", text of "name") per row; a later pair wins when filling a QueueNames.
std::vector<std::pair<std::string, std::string>> collect_queue_names(JsonRef rows);
// The department-name map of a reply's "queues" rows (collect_queue_names, later pairs win).
QueueNames queue_names_of(JsonRef rows);

// Day keys and labels of the "daily" rows: the "date" text, and its short day label.
std::vector<std::string> collect_dates(JsonRef rows);
std::vector<std::string> collect_day_labels(JsonRef rows);
// "hour" truncated to a whole number, at least two digits: 7.9 gives "07", "7" gives "00".
std::vector<std::string> collect_hour_labels(JsonRef rows);
// "{ext} - {name}", also with an empty name.
std::vector<std::string> collect_group_labels(JsonRef rows);
// "{ext} {name}", also with an empty name.
std::vector<std::string> collect_group_names(JsonRef rows);
inline std::vector<std::string> collect_member_labels(JsonRef rows) { return collect_group_names(rows); }
// "{queue} - {name}", also with an empty name.
std::vector<std::string> collect_queue_labels(JsonRef rows);

// Chart series: "ans", "un", "out_ans" and "out_n" minus "out_ans"; 0 where not a number.
std::vector<double> series_answered(JsonRef rows);
std::vector<double> series_unanswered(JsonRef rows);
std::vector<double> series_outgoing_answered(JsonRef rows);
std::vector<double> series_outgoing_unanswered(JsonRef rows);
// The same over rows picked out of a list.
std::vector<std::string> collect_hour_labels(const JsonRowRefs& rows);
std::vector<double> series_answered(const JsonRowRefs& rows);
std::vector<double> series_unanswered(const JsonRowRefs& rows);
std::vector<double> series_outgoing_answered(const JsonRowRefs& rows);
std::vector<double> series_outgoing_unanswered(const JsonRowRefs& rows);

// Traffic rows: chart labels by grouping (short forms), the "ans" and "un" series, and
// the "key" as an unsigned number (not clamped to 23) for the hour heat-map columns.
std::vector<std::string> collect_bucket_labels(const JsonRowRefs& rows, TrafficGrouping grouping);
std::vector<double> series_traffic_answered(const JsonRowRefs& rows);
std::vector<double> series_traffic_unanswered(const JsonRowRefs& rows);
std::vector<std::uint64_t> collect_traffic_keys(const JsonRowRefs& rows);
// The traffic table's label of one row's "key": "09:00–09:59", the day label, the full
// weekday (6 and above as Sunday) or "Μάρτιος 2025".
std::string format_group_key(TrafficGrouping grouping, JsonRef row);

// "{key} {names[key]}" per key; a missing name leaves the trailing blank.
std::vector<std::string> collect_key_labels(const std::vector<std::string>& keys, JsonRef names);
// label_with_name of each value's text.
std::vector<std::string> collect_queue_list_names(JsonRef values, const QueueNames& queue_names);
// "Δευτέρα 05/01/2026" for a valid "%Y-%m-%d" date; any other text as sent.
std::vector<LabelledRow> collect_dated_rows(JsonRef rows);
// "{queue} - {name}", or the bare id when the row's own name is empty.
std::vector<LabelledRow> collect_named_queue_rows(JsonRef rows);

// Matrix columns: (date, day label) per date; (h, two-digit h) for a <= h < b; (id, id)
// per department in the map's order.
std::vector<ColumnKey> collect_day_pairs(std::vector<std::string> dates);
std::vector<ColumnKey> make_hour_labels(int a, int b);
std::vector<ColumnKey> collect_map_keys(const QueueNames& queue_names);

// Matrix trimming. The active columns are those of [start, end) where some row has a
// value above 0. The kept columns are 0, first..last and n - 1, where n is the header
// COUNT (not the last index). The selects copy what sits at the kept indices; an index
// beyond a row reads as an empty cell (rows are as wide as the headers, so never here).
std::vector<std::size_t> collect_active_columns(RowSpan rows, std::size_t start, std::size_t end);
std::vector<std::size_t> collect_kept_columns(std::size_t first, std::size_t last, std::size_t n);
std::vector<std::string> select_header_columns(const std::vector<std::size_t>& kept,
                                               const std::vector<std::string>& headers);
NewRow select_row_columns(const std::vector<std::size_t>& kept, Row row);
NewRow select_totals_columns(const std::vector<std::size_t>& kept, Row totals);

// Over table rows. The agents chart keeps only rows whose cell 1 is above 0; the wait
// chart reads cell 0's text and the values of cells 1 and 2 of every row.
std::vector<std::string> collect_answering_agents(RowSpan rows);
std::vector<double> collect_agent_answered(RowSpan rows);
std::vector<std::string> collect_first_column(RowSpan rows);
std::vector<double> collect_wait_answered(RowSpan rows);
std::vector<double> collect_wait_unanswered(RowSpan rows);

// The blocks of `list`, then `extra` when present, then `a` and `b`; all moved.
std::vector<ViewBlock> collect_blocks(std::vector<ViewBlock> list, std::optional<ViewBlock> extra, ViewBlock a,
                                      ViewBlock b);
