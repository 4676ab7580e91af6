/*
 * Draws the outgoing part of a summary from two places in the reply: the period totals under
 * "outgoing" and the per-day figures under "daily". The cards and the table's last row both read
 * the period totals, while the chart and the day rows read the days. Blocks are appended to the
 * caller's vector, so they follow whatever is already there.
 */
#include "model/outgoing_section.h"

#include <string>

#include "model/collectors.h"
#include "model/day_hour_blocks.h"
#include "model/format.h"
#include "model/table_helpers.h"

namespace {
// Which extensions the server counted.
std::string scope_text(JsonRef outgoing) {
  // Values are matched exactly; a missing or unknown scope falls through to the general wording at
  // the end.
  std::string scope = text(outgoing, "scope");
  if (scope == "all") return "όλα τα εσωτερικά";
  if (scope == "members") return "μέλη των ομάδων";
  if (scope == "selected") return "επιλεγμένα εσωτερικά";
  return "εσωτερικά της αναφοράς";
}
}  // namespace

KpisBlock outgoing_kpis(JsonRef reply) {
  JsonRef out = member(reply, "outgoing");
  // Unanswered calls are not read from the reply but derived: n 50 and ans 35 give 15, and 15 of
  // 50 as the percentage.
  double n = num(out, "n"), ans = num(out, "ans");
  KpisBlock block;
  block.cards = {
      {"Εξερχόμενες κλήσεις", fmt_count(n), scope_text(out)},
      {"Απαντήθηκαν", fmt_count(ans), fmt_percent(ans, n)},
      {"Δεν απαντήθηκαν", fmt_count(n - ans), fmt_percent(n - ans, n)},
      {"Μέση διάρκεια", fmt_duration(num(out, "at")), "μέγιστη " + fmt_duration(num(out, "mt"))},
      {"Χρόνος ομιλίας", fmt_duration(num(out, "tt")), "εξερχόμενες"},
  };
  return block;
}

void outgoing_section(JsonRef reply, std::vector<ViewBlock>& blocks) {
  JsonRef out = member(reply, "outgoing");
  // A count of zero, below zero or NaN fails the test and leaves blocks untouched.
  if (!(num(out, "n") > 0.0)) return;
  blocks.push_back(SectionBlock{"Εξερχόμενες κλήσεις",
                                "Κλήσεις προς εξωτερικούς αριθμούς από τα εσωτερικά (CDR). «Απαντήθηκαν» = σήκωσε ο "
                                "καλούμενος."});
  blocks.push_back(outgoing_kpis(reply));

  JsonRef days = list(reply, "daily");
  Chart chart;
  chart.id = "out_daily";
  chart.title = "Εξερχόμενες ανά ημέρα";
  chart.labels = collect_day_labels(days);
  chart.answered = series_outgoing_answered(days);
  chart.unanswered = series_outgoing_unanswered(days);
  blocks.push_back(ChartBlock{std::move(chart)});

  Table t = new_table("out_daily_t", "Εξερχόμενες ανά ημέρα",
                      {"Ημέρα", "Κλήσεις", "Απαντήθηκαν", "% απάντ.", "Μέση διάρκ.", "Συν. ομιλίας"});
  for (const auto& [label, day] : collect_dated_rows(days))
    t.rows.push_back(build_outgoing_day_row(label, num(day, "out_n"), num(day, "out_ans"), num(day, "out_tt")));
  // These are the server's own totals, not a sum of the rows above, so they agree with the cards.
  t.totals = build_outgoing_day_row("Σύνολο", num(out, "n"), num(out, "ans"), num(out, "tt"));
  blocks.push_back(TableBlock{std::move(t)});

  if (auto hourly = outgoing_hourly_chart(reply)) blocks.push_back(ChartBlock{std::move(*hourly)});
}
