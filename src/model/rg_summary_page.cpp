/*
 * Builds the ring-group summary from one reply: cards, a chart and table by group, the daily and
 * hourly figures, outgoing calls and a closing note. The card and row builders read the same short
 * keys from whichever KPI object they are given, so the page totals, a single group and the
 * unrecognised calls are formatted alike. Blocks appear in the order they are pushed, and the
 * threshold is read once so that the card and the daily header agree.
 */
#include "model/rg_summary_page.h"

#include "model/collectors.h"
#include "model/day_hour_blocks.h"
#include "model/format.h"
#include "model/kpi_tables.h"
#include "model/outgoing_section.h"
#include "model/table_helpers.h"

namespace {
constexpr std::string_view kClosingNote =
    "Οι ομάδες κλήσης δεν γράφουν στο αρχείο τμημάτων· τα στοιχεία προκύπτουν από το CDR. Η ομάδα κάθε κλήσης "
    "αναγνωρίζεται από τα εσωτερικά που κουδούνισαν (και τον αριθμό κινητού της ομάδας, αν κλήθηκε). «Κουδούνισμα» = "
    "χρόνος μέχρι την απάντηση.";
}  // namespace

// Shares are taken over all calls: n 50, ans 40, un 10 and sl 30 give 80%, 20% and 60%. The last
// is not 30 of the 40 answered.
ViewBlock rg_kpis(JsonRef kpis, std::int64_t threshold) {
  const double n = num(kpis, "n"), ans = num(kpis, "ans"), un = num(kpis, "un");
  return KpisBlock{{
      {"Κλήσεις σε ομάδες", fmt_count(n), "εισερχόμενες και εσωτερικές"},
      {"Απαντήθηκαν", fmt_count(ans), fmt_percent(ans, n) + " · " + fmt_count(num(kpis, "mobile")) + " σε κινητό"},
      {"Αναπάντητες", fmt_count(un), fmt_percent(un, n)},
      {"Απάντηση ≤ " + std::to_string(threshold) + "″", fmt_percent(num(kpis, "sl"), n),
       "κουδούνισμα πριν την απάντηση"},
      {"Μέσο κουδούνισμα", fmt_duration(num(kpis, "aw")), "μέγιστο " + fmt_duration(num(kpis, "mw"))},
      {"Μέση διάρκεια", fmt_duration(num(kpis, "at")), "συνολικά " + fmt_duration(num(kpis, "tt"))},
  }};
}

// The ten cells must keep the order of the "rg_tbl" headers in build_ring_groups_page, where this
// row also serves as the totals.
NewRow rg_kpi_row(std::string label, JsonRef kpis) {
  const double n = num(kpis, "n"), ans = num(kpis, "ans"), un = num(kpis, "un");
  NewCell unanswered = count_cell(un);
  // The test on n comes first to avoid dividing by zero, so a group without calls is not flagged.
  // 2 of 10 is flagged, 19 of 100 is not.
  unanswered.bad = n > 0.0 && un / n >= 0.2;
  return NewRow{text_cell(std::move(label)),
             count_cell(n),
             count_cell(ans),
             std::move(unanswered),
             percent_cell(ans, n),
             count_cell(num(kpis, "mobile")),
             duration_cell(num(kpis, "aw")),
             duration_cell(num(kpis, "mw")),
             duration_cell(num(kpis, "at")),
             duration_cell(num(kpis, "tt"))};
}

std::vector<ViewBlock> build_ring_groups_page(JsonRef reply) {
  const std::int64_t threshold = report_threshold(reply);
  JsonRef groups = list(reply, "ring_groups");
  std::vector<ViewBlock> blocks;
  blocks.push_back(rg_kpis(member(reply, "kpis"), threshold));
  // Without groups the page ends here, with the cards and this note: no daily, hourly or outgoing
  // part follows.
  if (groups.empty()) {
    blocks.push_back(NoteBlock{"Δεν υπάρχουν ομάδες κλήσης (ring groups) σε αυτό το PBX."});
    return blocks;
  }

  Chart chart;
  chart.id = "rg_groups";
  chart.title = "Ανά ομάδα κλήσης";
  // Kept apart from the chart, which is moved away below, because the table rows use the labels
  // again. They are matched to groups by index, so there must be one per group, in the same order.
  const std::vector<std::string> labels = collect_group_labels(groups);
  chart.labels = labels;
  chart.answered = series_answered(groups);
  chart.unanswered = series_unanswered(groups);
  chart.horizontal = true;
  blocks.push_back(ChartBlock{std::move(chart)});

  Table t = new_table("rg_tbl", "Ανά ομάδα κλήσης",
                      {"Ομάδα", "Κλήσεις", "Απαντ.", "Αναπ.", "% απάντ.", "Σε κινητό", "Μέσο κουδ.", "Μέγ. κουδ.",
                       "Μέση διάρκ.", "Συν. ομιλίας"});
  t.first_col_width = 220.0f;
  for (std::size_t i = 0; i < groups.size(); ++i) t.rows.push_back(rg_kpi_row(labels[i], groups[i]));
  JsonRef unknown = member(reply, "unknown");
  // Calls with no recognised group get a row after the groups, only if there are some; the chart
  // leaves them out.
  if (num(unknown, "n") > 0.0) t.rows.push_back(rg_kpi_row("Χωρίς αναγνώριση ομάδας", unknown));
  // Taken from the reply's own totals, as the cards are, rather than summed from the rows above.
  t.totals = rg_kpi_row("Σύνολο", member(reply, "kpis"));
  blocks.push_back(TableBlock{std::move(t)});

  blocks.push_back(ChartBlock{build_daily_chart(reply)});
  Table daily = build_daily_table(reply);
  // Index 7 is the highest one written, so at least eight headers are needed. Only the wording
  // changes; the cells stay as build_daily_table made them.
  if (daily.headers.size() > 7) {
    // Ring-group wording: the threshold on the service level, ringing in place of waiting.
    daily.headers[5] = "Απάντ. ≤ " + std::to_string(threshold) + "″";
    daily.headers[6] = "Μέσο κουδ.";
    daily.headers[7] = "Μέγ. κουδ.";
  }
  blocks.push_back(TableBlock{std::move(daily)});
  if (auto hourly = build_hourly_chart(reply)) blocks.push_back(ChartBlock{std::move(*hourly)});
  // Works on the block list itself, so the place of this call decides where the outgoing part
  // stands, before the closing note.
  outgoing_section(reply, blocks);
  blocks.push_back(NoteBlock{std::string(kClosingNote)});
  return blocks;
}
