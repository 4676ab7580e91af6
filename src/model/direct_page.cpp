/*
 * Builds the page from one pass over "calls" that fills two sets of figures: a map entry per
 * extension and sums over the whole reply. The map becomes the summary table, the sums its totals
 * row and the KPI cards, and the same records feed the call list. The search text reaches that
 * list only, so cards and summary do not change with it.
 */
#include "model/direct_page.h"

#include <map>
#include <string>

#include "model/call_rows.h"
#include "model/format.h"
#include "model/list_pages.h"
#include "model/sort.h"
#include "model/table_helpers.h"

namespace {
struct DirectExtFigures {
  double calls = 0.0;
  double answered = 0.0;
  double talk = 0.0;
};

NewRow summary_row(std::string label, double calls, double answered, double talk) {
  NewRow row;
  row.reserve(5);
  row.push_back(text_cell(std::move(label)));
  row.push_back(count_cell(calls));
  row.push_back(count_cell(answered));
  row.push_back(percent_cell(answered, calls));
  row.push_back(duration_cell(talk));
  return row;
}
}  // namespace

std::vector<ViewBlock> build_direct_page(JsonRef reply, std::string_view search) {
  JsonRef calls = list(reply, "calls");
  const double n = static_cast<double>(calls.size());

  // Per extension that the call rang at; the totals count calls, not extensions.
  std::map<std::string, DirectExtFigures> per_ext;
  double answered = 0.0, talk = 0.0;
  for (const auto& c : calls) {
    const std::string by = json_text(member(c, "answered_by"));
    const double t = num(c, "talk");
    // A call that rang at 101 and 102 and was answered by 102 adds one call to both, but its
    // answer and talk time to 102 alone. The column can therefore add up to more than the totals
    // row.
    for (const auto& e : list(c, "rang")) {
      std::string ext = json_text(e);
      // The first access creates a zeroed entry, so an extension that never answered still gets a
      // row.
      DirectExtFigures& f = per_ext[ext];
      f.calls += 1.0;
      if (ext == by) {
        f.answered += 1.0;
        f.talk += t;
      }
    }
    // Decided by the disposition and not by "answered_by", so an answer from outside the "rang"
    // list counts here too.
    if (json_text(member(c, "disposition")) == "ANSWERED") answered += 1.0;
    talk += t;
  }

  Table sum = new_table("dir_sum", "Ανά εσωτερικό", {"Εσωτερικό", "Κλήσεις", "Απάντησε", "% απάντ.", "Συν. ομιλίας"});
  for (auto& [ext, f] : per_ext) sum.rows.push_back(summary_row(ext, f.calls, f.answered, f.talk));
  sort_table_by_column(sum, 1);
  sum.totals = summary_row("Σύνολο κλήσεων", n, answered, talk);

  Table list_table = build_list_table(
      "dir_list", "Κλήσεις",
      {"Ημερομηνία", "Καλών", "Αριθμός (DID)", "Κουδούνισε σε", "Απάντησε", "Αναμονή", "Διάρκεια", "Γραμμή", "Ηχογρ."},
      build_direct_call_rows(calls), search);

  // Unanswered is the remainder, so a call with any disposition other than ANSWERED falls under
  // it. With no calls both shares show "–".
  KpisBlock kpis{{
      {"Απευθείας εισερχόμενες", fmt_count(n), "χωρίς τμήμα"},
      {"Απαντήθηκαν", fmt_count(answered), fmt_percent(answered, n)},
      {"Αναπάντητες", fmt_count(n - answered), fmt_percent(n - answered, n)},
  }};

  std::vector<ViewBlock> blocks;
  blocks.reserve(5);
  blocks.push_back(std::move(kpis));
  blocks.push_back(
      NoteBlock{"Εισερχόμενες κλήσεις που δεν πέρασαν από τμήμα (απευθείας σε εσωτερικό, IVR ή ανακοίνωση)."});
  blocks.push_back(TableBlock{std::move(sum)});
  push_call_list(blocks, std::move(list_table), calls.size());
  return blocks;
}
