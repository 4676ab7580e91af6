/*
 * Assembles the page about extensions from one report reply: key figures, a chart, the
 * per-extension tables and three matrices by day, queue and hour. The matrices share one builder,
 * which takes the name of the nested object and the columns to read from it. Blocks are appended
 * in the order of the page, and finished tables are moved into them, so anything derived from a
 * table has to be taken first.
 */
#include "model/by_agent_page.h"

#include <algorithm>

#include "model/agent_tables.h"
#include "model/format.h"
#include "model/kpi_tables.h"
#include "model/labels.h"
#include "model/sort.h"
#include "model/table_helpers.h"

namespace {
// The type is tested before the conversion, so a count that is not a number is treated as no
// answers.
bool answered_some(JsonRef row) {
  JsonRef a = member(row, "answered");
  return is_number(a) && as_num(a) > 0.0;
}

constexpr std::string_view kAnsweredNote =
    "Κουδούνισαν: κλήσεις τμήματος που κουδούνισαν στο εσωτερικό ή απαντήθηκαν από αυτό. Χωρίς απάντ.: κουδούνισαν "
    "τουλάχιστον μία φορά χωρίς να σηκωθούν· …και χάθηκαν: από αυτές, όσες δεν απαντήθηκαν από κανέναν.";
constexpr std::string_view kWorkloadNote =
    "Εισερχόμενες: κλήσεις τμημάτων που απάντησε το εσωτερικό. Εξερχόμενες: κλήσεις του εσωτερικού προς "
    "εξωτερικούς αριθμούς (CDR).";

// Cuts the hour columns to the stretch from the first to the last hour with an answer.
void trim_hours(Table& t) {
  // Column 0 is the extension and the last one the row total, so hour h sits in column h + 1. With
  // answers only at 9 and 17, the stretch runs from column 10 to 18, and quiet hours in between
  // stay.
  const std::size_t n = t.headers.size();
  const std::vector<std::size_t> active = collect_active_columns(t.rows, 1, n - 1);
  // With no answers at all there is no stretch to cut to, and the table keeps its full set of
  // hours.
  if (active.empty()) return;
  const std::vector<std::size_t> kept = collect_kept_columns(active.front(), active.back(), n);
  // Headers, rows and totals are cut with the same list, or their columns would no longer line up.
  t.headers = select_header_columns(kept, t.headers);
  TableRows trimmed;
  trimmed.reserve(t.rows.size());
  for (const Row& row : t.rows) trimmed.push_back(select_row_columns(kept, row));
  t.rows = std::move(trimmed);
  if (t.totals) t.totals = select_totals_columns(kept, *t.totals);
}
}  // namespace

std::vector<JsonRef> keep_answered_rows(std::vector<JsonRef> rows) {
  std::erase_if(rows, [](JsonRef r) { return !answered_some(r); });
  return rows;
}

// Each column pairs the key looked up in the row's row_key object with its heading. Every row has
// columns.size() + 2 cells: the label, one per column, and the row total.
Table build_agent_matrix_table(JsonRef reply, std::string id, std::string title, std::string_view row_key,
                               const std::vector<ColumnKey>& columns) {
  std::vector<std::string> headers{"Εσωτερικό"};
  headers.reserve(columns.size() + 2);
  for (const auto& c : columns) headers.push_back(c.second);
  headers.push_back("Σύνολο");
  Table t = new_table(std::move(id), std::move(title), std::move(headers));
  t.heat = true;
  t.first_col_width = 230.0f;

  // References into the reply: filtering and ordering them copies no values.
  std::vector<JsonRef> replied;
  for (const auto& r : list(reply, "per_agent")) replied.push_back(r);
  std::vector<JsonRef> rows;
  rows.reserve(replied.size());
  // Rows are put in place one at a time, so the order is settled before any cells are built.
  for (JsonRef r : keep_answered_rows(std::move(replied))) insert_row_by_answered(rows, r);

  std::vector<double> totals(columns.size(), 0.0);
  for (JsonRef r : rows) {
    NewRow row;
    row.reserve(columns.size() + 2);
    row.push_back(text_cell(join_dash(member(r, "agent"), member(r, "name"))));
    JsonRef cells = member(r, row_key);
    double sum = 0.0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      // Each value counts twice, towards its row and its column: 3, 0 and 2 give a row total of 5.
      // That total covers the listed columns and is not taken from the row's "answered" field.
      const double v = num(cells, columns[i].first);
      totals[i] += v;
      sum += v;
      row.push_back(heat_cell(v));
    }
    row.push_back(count_cell(sum));
    t.rows.push_back(std::move(row));
  }
  t.totals = count_totals_row(totals);
  return t;
}

std::vector<ViewBlock> build_by_agent_page(JsonRef reply) {
  // Built first because the chart takes its labels and values from these rows, so bars and table
  // follow the same order. The rows must be read before the table is moved into its block.
  Table per_agent = build_per_agent_table(reply);
  Chart chart;
  chart.id = "agents";
  chart.title = "Απαντημένες κλήσεις ανά εσωτερικό";
  chart.labels = collect_answering_agents(per_agent.rows);
  chart.answered = collect_agent_answered(per_agent.rows);
  chart.horizontal = true;
  chart.single = true;

  // Days and queues come from the reply, so those matrices vary in width, while the hours start as
  // a fixed range that trim_hours then narrows.
  const std::vector<ColumnKey> days = collect_day_pairs(collect_dates(member(reply, "daily")));
  const std::vector<ColumnKey> departments = collect_map_keys(queue_names_of(member(reply, "queues")));
  const std::vector<ColumnKey> hours = make_hour_labels(0, 24);

  Table agent_hour =
      build_agent_matrix_table(reply, "agent_hour", "Απαντημένες ανά εσωτερικό και ώρα", "by_hour", hours);
  trim_hours(agent_hour);

  std::vector<ViewBlock> blocks;
  blocks.push_back(incoming_kpis(member(reply, "kpis"), report_threshold(reply)));
  blocks.push_back(ChartBlock{std::move(chart)});
  blocks.push_back(TableBlock{std::move(per_agent)});
  blocks.push_back(NoteBlock{std::string(kAnsweredNote)});
  // The note explains the workload table, so it appears only together with it.
  if (auto workload = workload_table(list(reply, "per_agent"), "agent", "total_talk")) {
    blocks.push_back(TableBlock{std::move(*workload)});
    blocks.push_back(NoteBlock{std::string(kWorkloadNote)});
  }
  blocks.push_back(
      TableBlock{build_agent_matrix_table(reply, "agent_day", "Απαντημένες ανά εσωτερικό και ημέρα", "by_day", days)});
  blocks.push_back(TableBlock{
      build_agent_matrix_table(reply, "agent_queue", "Απαντημένες ανά εσωτερικό και τμήμα", "by_queue", departments)});
  blocks.push_back(TableBlock{std::move(agent_hour)});
  return blocks;
}
