/*
 * Turns one JSON report reply into the ordered block lists of three pages about incoming calls.
 * Each page builder reads the reply, calls shared builders for KPI cards, charts and tables, and
 * appends the results in display order, so the push order is the page layout. The wait-time table
 * is built once per call and used on two of the pages; on the service level page its rows also
 * supply the chart. Bucket bounds pass through small text helpers first, which keeps labels and
 * the section line in the same notation. Nothing is kept between calls.
 */
#include "model/summary_pages.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "model/agent_tables.h"
#include "model/collectors.h"
#include "model/day_hour_blocks.h"
#include "model/format.h"
#include "model/kpi_tables.h"
#include "model/outgoing_section.h"
#include "model/table_helpers.h"
#include "model/unanswered_callers.h"

namespace {
// A wait bound as written in the texts: an integer exactly, any other number in its
// shortest form (7.5); 0 when it is not a number.
std::string wait_number(JsonRef v) {
  // Integers are dumped straight from the JSON, so a large one does not lose digits by passing
  // through a double.
  if (v.is_number_integer()) return compact_dump(v);
  char buf[64];
  // Without a format argument, to_chars writes the shortest text that reads back as the same
  // double; that always fits in 64 bytes, so the error code is not looked at.
  auto res = std::to_chars(buf, buf + sizeof buf, as_num(v));
  return std::string(buf, res.ptr);
}

// The first second of a middle bucket: its lower bound truncated, plus one.
std::string lower_bound_text(JsonRef lo) {
  // Clamping comes before the integer step because a bound can be any JSON number. The increment
  // is skipped at the largest 64-bit value, where it would overflow. A lower bound of 10 gives
  // "11", and 7.5 is cut to 7 and gives "8".
  std::int64_t whole = clamp_to_i64(std::trunc(as_num(lo)));
  if (whole < std::numeric_limits<std::int64_t>::max()) ++whole;
  return std::to_string(whole);
}

// Chooses among three label forms. With hi null and lo 60 the label is "πάνω από 60″"; the first
// row with hi 10 is "έως 10″"; a later row with lo 10 and hi 20 is "11–20″", so neighbouring
// labels do not share a second.
std::string bucket_label(JsonRef row, std::size_t i) {
  JsonRef hi = member(row, "hi");
  // The open-ended test comes before the index test, so a single bucket without an upper bound is
  // still labelled by its lower bound.
  if (hi.is_null()) return "πάνω από " + wait_number(member(row, "lo")) + "″";
  if (i == 0) return "έως " + wait_number(hi) + "″";
  return lower_bound_text(member(row, "lo")) + "–" + wait_number(hi) + "″";
}

// Heading of the wait part of the summary, with the bucket settings (initial, interval, max) as
// its second text.
SectionBlock wait_section(JsonRef reply) {
  JsonRef wait = member(reply, "wait");
  return {"Χρόνος αναμονής", "Διαστήματα: " + wait_number(member(wait, "initial")) + "″ / ανά " +
                                 wait_number(member(wait, "interval")) + "″ / έως " + wait_number(member(wait, "max")) +
                                 "″"};
}

// "{count} ({share})" as a plain text cell.
NewCell share_cell(double count, double base) { return text_cell(fmt_count(count) + " (" + fmt_percent(count, base) + ")"); }

// The two empty headers matter although they show no text: column widths are worked out per
// header, so without them the label and value columns would get no width.
Table detail_table(std::string id, std::string title) {
  Table t = new_table(std::move(id), std::move(title), {"", ""});
  t.first_col_width = 230.0f;
  return t;
}

// Exit causes of unanswered calls in the order they are listed.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kCauses{{
    {"ABANDON", "Ο καλών έκλεισε"},
    {"EXITWITHTIMEOUT", "Λήξη χρόνου αναμονής"},
    {"EXITWITHKEY", "Έξοδος με πλήκτρο"},
    {"EXITEMPTY", "Τμήμα χωρίς διαθέσιμους agents"},
}};
}  // namespace

// Builds one row per bucket in the order of the reply. The index is passed to bucket_label, which
// treats the first row differently, so the rows must not be reordered before labelling.
Table build_wait_table(JsonRef reply) {
  JsonRef wait = member(reply, "wait");
  // These totals are the denominators of the two percentage columns; they come from the reply and
  // are not summed from the rows.
  double a = num(wait, "answered_total"), u = num(wait, "unanswered_total");
  Table t = new_table("wait", "Χρόνος αναμονής",
                      {"Αναμονή", "Απαντήθηκαν", "Αναπάντητες", "Απαντ. σωρευτικά", "% των απαντημένων",
                       "% όλων των κλήσεων"});
  JsonRef rows = list(wait, "rows");
  t.rows.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    JsonRef r = rows[i];
    // The running total is also read from the reply. With 60 answered so far, 80 answered in total
    // and 20 unanswered, the last two cells are 60 / 80 = 75% and 60 / 100 = 60%.
    double cum = num(r, "answered_cum");
    t.rows.push_back({text_cell(bucket_label(r, i)), count_cell(num(r, "answered")), count_cell(num(r, "unanswered")),
                      count_cell(cum), percent_cell(cum, a), percent_cell(cum, a + u)});
  }
  return t;
}

// Combines two parts of the reply: averages, maxima and talk time from "kpis", and the count,
// total wait, hang-ups and transfers from "details"."answered". The count is the base of each
// share in the table.
Table answered_details_table(JsonRef reply) {
  JsonRef kpis = member(reply, "kpis");
  JsonRef det = member(member(reply, "details"), "answered");
  double count = num(det, "count");
  Table t = detail_table("det_a", "Απαντημένες κλήσεις");
  push_label_row(t, "Πλήθος", count_cell(count));
  push_label_row(t, "Μέση διάρκεια ομιλίας", duration_cell(num(kpis, "at")));
  push_label_row(t, "Μέγιστη διάρκεια", duration_cell(num(kpis, "mt")));
  push_label_row(t, "Συνολικός χρόνος ομιλίας", duration_cell(num(kpis, "tt")));
  push_label_row(t, "Μέση αναμονή", duration_cell(num(kpis, "aw")));
  push_label_row(t, "Μέγιστη αναμονή", duration_cell(num(kpis, "mw")));
  push_label_row(t, "Συνολική αναμονή", duration_cell(num(det, "total_wait")));
  push_label_row(t, "Έκλεισε ο agent", share_cell(num(det, "agent_hangup"), count));
  push_label_row(t, "Έκλεισε ο καλών", share_cell(num(det, "caller_hangup"), count));
  // The transfer row appears only when there is something to show, so the number of rows varies
  // between reports.
  double transfer = num(det, "transfer");
  if (transfer > 0.0) push_label_row(t, "Μεταβιβάστηκαν", share_cell(transfer, count));
  return t;
}

// Same layout as the answered table, with the exit causes placed between the count and the waiting
// times.
Table unanswered_details_table(JsonRef reply) {
  JsonRef kpis = member(reply, "kpis");
  JsonRef det = member(member(reply, "details"), "unanswered");
  double count = num(det, "count");
  JsonRef by_cause = member(det, "by_cause");
  Table t = detail_table("det_u", "Αναπάντητες κλήσεις");
  push_label_row(t, "Πλήθος", count_cell(count));
  // Row order follows kCauses, not the reply. A cause with no calls is left out, and one not
  // listed in kCauses gets no row, so the shares shown need not add up to 100%.
  for (const auto& [key, label] : kCauses) {
    double n = num(by_cause, key);
    if (n > 0.0) push_label_row(t, std::string(label), share_cell(n, count));
  }
  push_label_row(t, "Μέση αναμονή πριν το κλείσιμο", duration_cell(num(kpis, "uw")));
  push_label_row(t, "Μέγιστη αναμονή", duration_cell(num(kpis, "umw")));
  push_label_row(t, "Συνολική αναμονή", duration_cell(num(det, "total_wait")));
  return t;
}

std::vector<ViewBlock> build_dashboard_page(JsonRef reply) {
  std::vector<ViewBlock> blocks;
  blocks.push_back(incoming_kpis(member(reply, "kpis"), report_threshold(reply)));
  // A report without outgoing calls gets no outgoing cards at all, rather than a row of zeros.
  if (num(member(reply, "outgoing"), "n") > 0.0) blocks.push_back(outgoing_kpis(reply));
  // The hourly charts are optional: an empty result adds no block, so later blocks have no fixed
  // index.
  if (auto c = build_hourly_chart(reply)) blocks.push_back(ChartBlock{std::move(*c)});
  if (auto c = outgoing_hourly_chart(reply)) blocks.push_back(ChartBlock{std::move(*c)});
  blocks.push_back(ChartBlock{per_queue_chart(reply)});
  blocks.push_back(TableBlock{per_queue_table(reply)});
  blocks.push_back(TableBlock{build_per_agent_table(reply)});
  return blocks;
}

std::vector<ViewBlock> build_summary_page(JsonRef reply) {
  std::vector<ViewBlock> blocks;
  blocks.push_back(incoming_kpis(member(reply, "kpis"), report_threshold(reply)));
  blocks.push_back(ChartBlock{build_daily_chart(reply)});
  blocks.push_back(TableBlock{build_daily_table(reply)});
  if (auto c = build_hourly_chart(reply)) blocks.push_back(ChartBlock{std::move(*c)});
  // The section title equals the title build_wait_table gives its table. plan_blocks compares the
  // two and hides the table's own title, so changing only one of them makes a second heading
  // appear.
  blocks.push_back(wait_section(reply));
  blocks.push_back(TableBlock{build_wait_table(reply)});
  // Both detail tables go into one group block, yet each still takes its own number in
  // plan_blocks.
  blocks.push_back(TableGroupBlock{{answered_details_table(reply), unanswered_details_table(reply)}});
  blocks.push_back(ChartBlock{per_queue_chart(reply)});
  blocks.push_back(TableBlock{per_queue_table(reply)});
  outgoing_section(reply, blocks);
  blocks.push_back(SectionBlock{"Αναπάντητοι καλούντες", callback_summary(reply)});
  // The summary lists only the callers nobody has answered yet, whatever the page options.
  blocks.push_back(TableBlock{unanswered_callers_table(reply, true, "")});
  return blocks;
}

// The wait table is built first because the chart is collected from its rows; both therefore show
// the same buckets in the same order.
std::vector<ViewBlock> build_service_level_page(JsonRef reply) {
  std::int64_t threshold = report_threshold(reply);
  Table wait = build_wait_table(reply);
  Chart chart;
  chart.id = "wait";
  chart.title = "Κλήσεις ανά χρόνο αναμονής";
  chart.labels = collect_first_column(wait.rows);
  chart.answered = collect_wait_answered(wait.rows);
  chart.unanswered = collect_wait_unanswered(wait.rows);
  Table per_queue = per_queue_table(reply);
  // Replaces the shared table's title with one naming the threshold; for 20 seconds it ends in
  // "(απάντηση ≤ 20″)".
  per_queue.title = "Επίπεδο εξυπηρέτησης ανά τμήμα (απάντηση ≤ " + std::to_string(threshold) + "″)";

  std::vector<ViewBlock> blocks;
  blocks.push_back(incoming_kpis(member(reply, "kpis"), threshold));
  blocks.push_back(ChartBlock{std::move(chart)});
  // The table is moved away here, so anything read from its rows has to be collected before this
  // point.
  blocks.push_back(TableBlock{std::move(wait)});
  blocks.push_back(TableBlock{std::move(per_queue)});
  blocks.push_back(ChartBlock{build_daily_chart(reply)});
  return blocks;
}
