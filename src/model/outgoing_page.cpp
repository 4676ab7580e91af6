/*
 * Adds up the reply's calls per extension in one pass, then derives the per-extension table, its
 * totals row and the three cards from those figures. The call list comes from the same calls, and
 * the search text reaches only that list, so the cards and sums cover the whole reply whatever is
 * typed. The blocks come out as cards, sums, then the count note with its list.
 */
#include "model/outgoing_page.h"

#include <map>
#include <string>

#include "model/call_rows.h"
#include "model/format.h"
#include "model/list_pages.h"
#include "model/sort.h"
#include "model/table_helpers.h"

namespace {
struct OutgoingExtFigures {
  std::string name;  // from the extension's first record
  double calls = 0.0;
  double answered = 0.0;
  double talk = 0.0;
  double longest = 0.0;
};

// Gives 0 when no call was answered, which avoids a division by zero.
double average(double talk, double answered) { return answered > 0.0 ? talk / answered : 0.0; }
}  // namespace

std::vector<ViewBlock> build_outgoing_page(JsonRef reply, std::string_view search) {
  JsonRef calls = list(reply, "calls");
  const double n = static_cast<double>(calls.size());

  std::map<std::string, OutgoingExtFigures> per_ext;
  for (const auto& c : calls) {
    // An existing entry is left as it is, so fresh is true only on an extension's first call and
    // later names are ignored.
    auto [it, fresh] = per_ext.try_emplace(json_text(member(c, "ext")));
    OutgoingExtFigures& f = it->second;
    if (fresh) f.name = json_text(member(c, "ext_name"));
    f.calls += 1.0;
    // Only answered calls add talk time, so the average divides by the same calls it sums.
    if (flag(c, "answered")) {
      const double t = num(c, "talk");
      f.answered += 1.0;
      f.talk += t;
      if (t > f.longest) f.longest = t;
    }
  }

  Table sum =
      new_table("out_sum", "Ανά εσωτερικό",
                {"Εσωτερικό", "Κλήσεις", "Απαντήθηκαν", "% απάντ.", "Συν. ομιλίας", "Μέση διάρκ.", "Μέγ. διάρκ."});
  sum.first_col_width = 230.0f;
  double sa = 0.0, st = 0.0;
  for (auto& [ext, f] : per_ext) {
    sa += f.answered;
    st += f.talk;
    NewRow row;
    row.reserve(7);
    row.push_back(text_cell(f.name.empty() ? ext : ext + " - " + f.name));
    row.push_back(count_cell(f.calls));
    row.push_back(count_cell(f.answered));
    row.push_back(percent_cell(f.answered, f.calls));
    row.push_back(duration_cell(f.talk));
    row.push_back(duration_cell(average(f.talk, f.answered)));
    row.push_back(duration_cell(f.longest));
    sum.rows.push_back(std::move(row));
  }
  sort_table_by_column(sum, 1);
  // This is total talk over total answered, not a mean of the row averages: one call of 100 s and
  // three totalling 60 s give 40 s, not 60 s.
  const double avg = average(st, sa);
  sum.totals = NewRow{text_cell("Σύνολο"), count_cell(n),      count_cell(sa), percent_cell(sa, n),
                   duration_cell(st),   duration_cell(avg), text_cell("")};

  Table list_table = build_list_table(
      "out_list", "Κλήσεις", {"Ημερομηνία", "Εσωτερικό", "Αριθμός", "Αποτέλεσμα", "Διάρκεια", "Γραμμή", "Ηχογρ."},
      build_outgoing_call_rows(calls), search);

  KpisBlock kpis{{
      {"Εξερχόμενες κλήσεις", fmt_count(n), ""},
      {"Απαντήθηκαν", fmt_count(sa), fmt_percent(sa, n)},
      {"Συνολική ομιλία", fmt_duration(st), "μέση " + fmt_duration(avg)},
  }};

  std::vector<ViewBlock> blocks;
  blocks.reserve(4);
  blocks.push_back(std::move(kpis));
  blocks.push_back(TableBlock{std::move(sum)});
  // The total is the unfiltered call count, so the note can tell shown calls from all calls.
  push_call_list(blocks, std::move(list_table), calls.size());
  return blocks;
}
