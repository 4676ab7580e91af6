/*
 * Builds the blocks of the traffic page from one reply. build_traffic_page picks the rows of the
 * chosen grouping once, and the chart, the main table and the weekday or heat map tables all take
 * their buckets from that selection, so they agree with each other. Counts in the totals row are
 * added up here, while service level and average times come from the reply's own figures. Weekday
 * grouping adds one more table and hour grouping two.
 */
#include "model/traffic_page.h"

#include <array>
#include <optional>
#include <string>

#include "model/collectors.h"
#include "model/format.h"
#include "model/kpi_tables.h"
#include "model/labels.h"
#include "model/table_helpers.h"

namespace {
struct GroupingInfo {
  // Names the row list inside `traffic` and also ends the chart's and the table's ids, so changing
  // a key changes both what is read and how the blocks are identified.
  std::string_view key;
  std::string_view title;
  std::string_view first_header;
};

// Indexed by the number of the TrafficGrouping value, so the entries must stay in the order of its
// enumerators.
constexpr std::array<GroupingInfo, 4> kGroupings{{
    {"hour", "Κίνηση ανά ώρα", "Ώρα"},
    {"day", "Κίνηση ανά ημέρα", "Ημέρα"},
    {"dow", "Κίνηση ανά ημέρα της εβδομάδας", "Ημέρα εβδομάδας"},
    {"month", "Κίνηση ανά μήνα", "Μήνας"},
}};

// Turns a whole list into the row type busy_rows also gives, so that cut and uncut groupings go
// through the same chart and table code.
JsonRowRefs refs_of(JsonRef rows) {
  JsonRowRefs refs;
  refs.reserve(rows.size());
  for (JsonRef r : rows) refs.push_back(r);
  return refs;
}

NewCell unanswered_share(double un, double n, bool mark) {
  NewCell c = percent_cell(un, n);
  // The n > 0.0 test comes before the division, so a bucket without calls is not marked. The limit
  // itself counts: 2 of 10 gives 0.2 and is marked, 1 of 10 is not. The totals row passes `mark`
  // as false and stays unmarked whatever its share.
  c.bad = mark && n > 0.0 && un / n >= 0.2;
  return c;
}

Table traffic_table(JsonRef reply, const JsonRowRefs& rows, TrafficGrouping g, const GroupingInfo& info) {
  Table t = new_table("trt_" + std::string(info.key), std::string(info.title),
                      {std::string(info.first_header), "Κλήσεις τμημάτων", "Απαντ.", "Αναπ.", "% αναπ.", "Επ. εξυπ.",
                       "Μέση αναμ.", "Μέση διάρκ.", "Απευθείας εισερχ.", "Εξερχόμενες", "Ομάδες κλήσης"});
  t.first_col_width = 200.0f;
  double n_sum = 0, ans_sum = 0, un_sum = 0, direct_sum = 0, out_sum = 0, rg_sum = 0;
  for (JsonRef r : rows) {
    const double n = num(r, "n"), ans = num(r, "ans"), un = num(r, "un");
    const double direct = num(r, "direct"), out = num(r, "outgoing"), rg = num(r, "ringgroups");
    n_sum += n;
    ans_sum += ans;
    un_sum += un;
    direct_sum += direct;
    out_sum += out;
    rg_sum += rg;
    t.rows.push_back(NewRow{text_cell(format_group_key(g, r)), count_cell(n), count_cell(ans), count_cell(un),
                         unanswered_share(un, n, true), percent_cell(num(r, "sl"), n), duration_cell(num(r, "aw")),
                         duration_cell(num(r, "at")), count_cell(direct), count_cell(out), count_cell(rg)});
  }
  // Service level and averages are the server's figures for the whole report.
  JsonRef kpis = member(reply, "kpis");
  // The unanswered share is worked out from the sums, which weights each row by its calls: rows of
  // 1 in 10 and 9 in 30 give 10 of 40, or 25%, where averaging the two percentages would give 20%.
  t.totals = NewRow{text_cell("Σύνολο"),
                 count_cell(n_sum),
                 count_cell(ans_sum),
                 count_cell(un_sum),
                 unanswered_share(un_sum, n_sum, false),
                 percent_cell(num(kpis, "sl"), num(kpis, "n")),
                 duration_cell(num(kpis, "aw")),
                 duration_cell(num(kpis, "at")),
                 count_cell(direct_sum),
                 count_cell(out_sum),
                 count_cell(rg_sum)};
  return t;
}

Table weekday_averages(JsonRef traffic, const JsonRowRefs& rows) {
  Table t = new_table("tr_dow_avg", "Μέσος όρος ανά ημέρα της εβδομάδας",
                      {"Ημέρα εβδομάδας", "Ημέρες στην περίοδο", "Κλήσεις / ημέρα", "Αναπ. / ημέρα", "Εξερχ. / ημέρα"});
  t.first_col_width = 200.0f;
  JsonRef counts = member(traffic, "weekday_count");
  for (JsonRef r : rows) {
    // Counts are looked up by the weekday number written as text, so a row with key 3 reads the
    // member "3".
    JsonRef member_days = member(counts, std::to_string(as_int(member(r, "key"))));
    const double days = as_num(member_days);
    // A missing count divides by 1; a count below one day is raised to one.
    const double d = is_number(member_days) && days >= 1.0 ? days : 1.0;
    // The days column shows the count itself, while the averages use the adjusted divisor: 30
    // calls over 5 days give 6 a day.
    t.rows.push_back(NewRow{text_cell(format_group_key(TrafficGrouping::Weekday, r)), count_cell(days),
                         make_decimal_cell(num(r, "n") / d), make_decimal_cell(num(r, "un") / d),
                         make_decimal_cell(num(r, "outgoing") / d)});
  }
  return t;
}

// Each queue gets a row, even when its counts are all 0. `per_queue` holds an array per queue id,
// indexed by the hour, and `hours` picks the columns: {8, 9, 10} gives the headers 08, 09 and 10
// between the name and the total.
Table queue_hour_map(std::string id, std::string title, JsonRef per_queue, const QueueNames& queues,
                     const std::vector<std::uint64_t>& hours) {
  std::vector<std::string> headers{"Τμήμα"};
  for (auto h : hours) {
    // Built by appending: GCC 12 at -O3 reports a false -Wrestrict on "literal" + string.
    std::string label = h < 10 ? "0" : "";
    label += std::to_string(h);
    headers.push_back(std::move(label));
  }
  headers.push_back("Σύνολο");
  Table t = new_table(std::move(id), std::move(title), std::move(headers));
  t.heat = true;
  for (const auto& [qid, name] : queues) {
    NewRow row{text_cell(label_with_name(qid, queues))};
    row.reserve(hours.size() + 2);
    JsonRef counts = list(per_queue, qid);
    double sum = 0.0;
    for (auto h : hours) {
      // An array too short for the hour reads as 0 instead of being indexed past its end.
      const double v = h < counts.size() ? as_num(counts[h]) : 0.0;
      // The total adds the listed hours only, so it equals the sum of the cells shown in the row.
      sum += v;
      row.push_back(heat_cell(v));
    }
    row.push_back(count_cell(sum));
    t.rows.push_back(std::move(row));
  }
  return t;
}
}  // namespace

std::vector<ViewBlock> build_traffic_page(JsonRef reply, TrafficGrouping grouping) {
  const auto gi = static_cast<std::size_t>(grouping);
  // A number outside the array falls back to entry 0, which keeps the index in bounds.
  const GroupingInfo& info = kGroupings[gi < kGroupings.size() ? gi : 0];
  JsonRef traffic = member(reply, "traffic");
  // The hour rows are cut to the first..last hour with any call; `busy` owns that cut.
  JsonRef all_rows = list(traffic, info.key);
  std::optional<JsonRowRefs> busy;
  if (grouping == TrafficGrouping::Hour) busy = busy_rows(all_rows, has_any_calls);
  // An hour grouping for which busy_rows gives nothing goes on with no rows, so the page still
  // gets its blocks.
  const JsonRowRefs rows = grouping != TrafficGrouping::Hour ? refs_of(all_rows)
                           : busy                            ? *busy
                                                             : JsonRowRefs{};

  Chart chart;
  // The chart takes the prefix tr_ and the table trt_, so the two blocks of one grouping have
  // different ids, such as tr_day and trt_day.
  chart.id = "tr_" + std::string(info.key);
  chart.title = std::string(info.title) + " – κλήσεις τμημάτων";
  chart.labels = collect_bucket_labels(rows, grouping);
  chart.answered = series_traffic_answered(rows);
  chart.unanswered = series_traffic_unanswered(rows);

  std::vector<ViewBlock> blocks;
  blocks.push_back(incoming_kpis(member(reply, "kpis"), report_threshold(reply)));
  blocks.push_back(ChartBlock{std::move(chart)});
  blocks.push_back(TableBlock{traffic_table(reply, rows, grouping, info)});
  if (grouping == TrafficGrouping::Weekday) blocks.push_back(TableBlock{weekday_averages(traffic, rows)});
  if (grouping == TrafficGrouping::Hour) {
    const QueueNames queues = queue_names_of(member(reply, "queues"));
    // Taken from the cut rows, so both heat maps have the same hour columns and these match the
    // rows of the hour table.
    const std::vector<std::uint64_t> hours = collect_traffic_keys(rows);
    blocks.push_back(
        TableBlock{queue_hour_map("tr_qh", "Κλήσεις ανά τμήμα και ώρα", member(traffic, "queue_hour"), queues, hours)});
    blocks.push_back(TableBlock{
        queue_hour_map("tr_qhu", "Αναπάντητες ανά τμήμα και ώρα", member(traffic, "queue_hour_un"), queues, hours)});
  }
  return blocks;
}
