/*
 * Supplies the shared pieces for incoming-call figures. A KPI object becomes a ten-cell row in
 * queue_kpi_row, and comparison_table uses it for the items and for the totals, so both follow one
 * column order. per_queue_table takes that finished table and widens it by one column. The row
 * tests share one signature so that busy_rows can take them as function pointers and trim an array
 * to the span a page cares about.
 */
#include "model/kpi_tables.h"

#include <algorithm>
#include <limits>

#include "model/format.h"
#include "model/table_helpers.h"

std::int64_t report_threshold(JsonRef reply) {
  JsonRef v = member(reply, "sl");
  // Unsigned values are handled apart because they can exceed the signed range. One that does
  // gives the default 20 instead of being cast to a negative number.
  if (v.is_number_unsigned()) {
    auto u = v.u64();
    if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return static_cast<std::int64_t>(u);
    return 20;
  }
  if (v.is_number_integer()) return v.i64();
  return 20;
}

// The "sl" of a KPI object is a number of calls, shown as a share of n. The "sl" at the top of the
// reply, read by report_threshold, is a limit in seconds.
KpisBlock incoming_kpis(JsonRef kpis, std::int64_t threshold) {
  double n = num(kpis, "n"), ans = num(kpis, "ans"), un = num(kpis, "un");
  KpisBlock block;
  block.cards = {
      {"Εισερχόμενες κλήσεις", fmt_count(n), "σε τμήματα"},
      {"Απαντήθηκαν", fmt_count(ans), fmt_percent(ans, n)},
      {"Αναπάντητες", fmt_count(un), fmt_percent(un, n)},
      {"Επίπεδο εξυπηρέτησης", fmt_percent(num(kpis, "sl"), n), "απάντηση ≤ " + std::to_string(threshold) + "″"},
      {"Μέση αναμονή", fmt_duration(num(kpis, "aw")), "μέγιστη " + fmt_duration(num(kpis, "mw"))},
      {"Μέση διάρκεια", fmt_duration(num(kpis, "at")), "συνολικά " + fmt_duration(num(kpis, "tt"))},
  };
  return block;
}

NewRow queue_kpi_row(std::string label, JsonRef kpi) {
  double n = num(kpi, "n"), ans = num(kpi, "ans"), un = num(kpi, "un");
  // The cells must stay in the header order of comparison_table, and per_queue_table appends its
  // own cell after the last one.
  NewRow row;
  row.reserve(10);
  row.push_back(text_cell(std::move(label)));
  row.push_back(count_cell(n));
  row.push_back(count_cell(ans));
  // With 10 calls, 2 lost give 0.2 and are marked, while 1 lost is not. The test on n comes first
  // and keeps the division away from zero.
  NewCell unanswered = count_cell(un);
  // A fifth or more of the calls lost is worth a red mark.
  unanswered.bad = n > 0.0 && un > 0.0 && un / n >= 0.2;
  row.push_back(std::move(unanswered));
  row.push_back(percent_cell(ans, n));
  row.push_back(percent_cell(num(kpi, "sl"), n));
  row.push_back(duration_cell(num(kpi, "aw")));
  row.push_back(duration_cell(num(kpi, "mw")));
  row.push_back(duration_cell(num(kpi, "at")));
  row.push_back(duration_cell(num(kpi, "tt")));
  return row;
}

Table comparison_table(std::string id, std::string title, std::string first_header,
                       const std::vector<LabelledRow>& items, JsonRef totals) {
  Table t = new_table(std::move(id), std::move(title),
                      {std::move(first_header), "Κλήσεις", "Απαντ.", "Αναπ.", "% απάντ.", "Επ. εξυπ.", "Μέση αναμ.",
                       "Μέγ. αναμ.", "Μέση διάρκ.", "Συν. ομιλίας"});
  t.rows.reserve(items.size());
  for (const auto& [label, kpi] : items) t.rows.push_back(queue_kpi_row(label, kpi));
  t.totals = queue_kpi_row("Σύνολο", totals);
  return t;
}

namespace {
// Row i of an array; null past its end or when `rows` is not an array.
JsonRef row_at(JsonRef rows, std::size_t i) {
  return as_list(rows)[i];
}
}  // namespace

bool has_calls(JsonRef rows, std::size_t i) { return num(row_at(rows, i), "n") > 0.0; }

bool has_any_calls(JsonRef rows, std::size_t i) {
  JsonRef r = row_at(rows, i);
  return num(r, "n") + num(r, "direct") + num(r, "outgoing") > 0.0;
}

bool has_outgoing(JsonRef rows, std::size_t i) { return num(row_at(rows, i), "out_n") > 0.0; }

Chart per_queue_chart(JsonRef reply) {
  JsonRef rows = list(reply, "per_queue");
  Chart c;
  c.id = "pq_chart";
  c.title = "Ανά τμήμα";
  c.labels = collect_queue_labels(rows);
  c.answered = series_answered(rows);
  c.unanswered = series_unanswered(rows);
  c.horizontal = true;
  return c;
}

Table per_queue_table(JsonRef reply) {
  JsonRef rows = list(reply, "per_queue");
  JsonRef kpis = member(reply, "kpis");
  Table t = comparison_table("per_queue", "Ανά τμήμα", "Τμήμα", collect_named_queue_rows(rows), kpis);
  t.headers.push_back("Αναμ. αναπάντ.");
  // Table row i is paired with record i of "per_queue", which relies on the rows keeping the order
  // of the records. The smaller of the two sizes keeps both indexes in range.
  std::size_t n = std::min(rows.size(), t.rows.size());
  TableRows widened;
  widened.reserve(t.rows.size());
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    NewRow row = to_new_row(t.rows[i]);
    if (i < n) row.push_back(duration_cell(num(rows[i], "uw")));
    widened.push_back(row);
  }
  t.rows = std::move(widened);
  // The dereference relies on comparison_table, which sets the totals on each call.
  NewRow totals = to_new_row(*t.totals);
  // The totals get their eleventh cell from "kpis", so they stay aligned with the added header.
  totals.push_back(duration_cell(num(kpis, "uw")));
  t.totals = totals;
  return t;
}

// Cuts quiet rows at both ends only; those between two busy rows stay, which keeps the hours of a
// chart continuous. If rows 8, 9 and 14 of 24 pass, rows 8 to 14 are kept, seven in all.
std::optional<JsonRowRefs> busy_rows(JsonRef rows, RowTest test) {
  JsonRef all = as_list(rows);
  std::optional<std::size_t> first, last;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (!test(all, i)) continue;
    // The first hit fixes the start and each later one moves the end, so last is set whenever
    // first is. A single hit gives a span of one row.
    if (!first) first = i;
    last = i;
  }
  if (!first) return std::nullopt;
  JsonRowRefs kept;
  for (std::size_t i = *first; i <= *last; ++i) kept.push_back(all[i]);
  return kept;
}
