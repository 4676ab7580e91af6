/*
 * Builds two tables with one row per extension from the rows of a report reply. Both skip
 * extensions without activity, share the label format and are sorted once the rows are complete.
 * The workload table also adds up its columns as it goes and can decline to exist. Cells are
 * listed by position, so their order must match the headers and the column number given to the
 * sort.
 */
#include "model/agent_tables.h"

#include <string>

#include "model/format.h"
#include "model/sort.h"
#include "model/table_helpers.h"

namespace {
// "{id} - {name}", or the id alone when the row has no name text.
std::string extension_label(JsonRef row, std::string_view id_key) {
  std::string label = json_text(member(row, id_key));
  std::string name = text(row, "name");
  if (!name.empty()) label += " - " + name;
  return label;
}
}  // namespace

Table build_per_agent_table(JsonRef reply) {
  // The share column sets each answered count against this overall figure from the reply, not
  // against the sum of the rows.
  double base = num(member(reply, "kpis"), "ans");
  Table t = new_table("per_agent", "Ανά εσωτερικό",
                      {"Εσωτερικό", "Απαντ.", "% του συνόλου", "Κουδούνισαν", "% απάντ.", "Χωρίς απάντ.",
                       "…και χάθηκαν", "Αναμ. καλούντα", "Μέση διάρκ.", "Μέγ. διάρκ.", "Συν. ομιλίας",
                       "Έκλεισε ο agent"});
  t.first_col_width = 230.0f;
  for (JsonRef r : list(reply, "per_agent")) {
    double answered = num(r, "answered"), offered = num(r, "offered");
    // An extension that was offered calls but answered none still gets a row; only one with
    // neither is left out.
    if (answered == 0.0 && offered == 0.0) continue;
    NewCell lost = count_cell(num(r, "rna_lost"));
    // A single lost call is enough to mark the cell.
    lost.bad = lost.value > 0.0;
    t.rows.push_back({text_cell(extension_label(r, "agent")), count_cell(answered), percent_cell(answered, base),
                      count_cell(offered), percent_cell(answered, offered), count_cell(num(r, "rang_no_answer")),
                      std::move(lost), duration_cell(num(r, "avg_wait")), duration_cell(num(r, "avg_talk")),
                      duration_cell(num(r, "max_talk")), duration_cell(num(r, "total_talk")),
                      percent_cell(num(r, "agent_hangup"), answered)});
  }
  // Column 1 is the answered count.
  sort_table_by_column(t, 1);
  return t;
}

std::optional<Table> workload_table(JsonRef rows, std::string_view id_key, std::string_view talk_key) {
  Table t = new_table("workload", "Εισερχόμενες + εξερχόμενες ανά εσωτερικό",
                      {"Εσωτερικό", "Εισερχ. απαντ.", "Ομιλία εισερχ.", "Εξερχόμενες", "Απαντ. εξερχ.",
                       "Ομιλία εξερχ.", "Ομιλία σύνολο"});
  t.first_col_width = 230.0f;
  // Running sums for answered calls, incoming talk, outgoing calls, answered outgoing calls and
  // outgoing talk. Skipped rows add nothing to them.
  double sa = 0, sti = 0, so = 0, soa = 0, sto = 0;
  for (JsonRef r : rows) {
    double a = num(r, "answered"), ti = num(r, talk_key), o = num(r, "out_n"), oa = num(r, "out_ans"),
           to = num(r, "out_talk");
    if (a == 0.0 && o == 0.0) continue;
    // The last cell joins both directions: 600 incoming and 300 outgoing talk give 900.
    t.rows.push_back({text_cell(extension_label(r, id_key)), count_cell(a), duration_cell(ti), count_cell(o),
                      count_cell(oa), duration_cell(to), duration_cell(ti + to)});
    sa += a;
    sti += ti;
    so += o;
    soa += oa;
    sto += to;
  }
  // Without outgoing calls there is nothing to compare, so the caller gets no table even if rows
  // were collected.
  if (t.rows.empty() || so == 0.0) return std::nullopt;
  t.totals = NewRow{text_cell("Σύνολο"), count_cell(sa),  duration_cell(sti),      count_cell(so),
                 count_cell(soa),     duration_cell(sto), duration_cell(sti + sto)};
  // Column 6 is the combined talk time. The totals are held apart from the rows.
  sort_table_by_column(t, 6);
  return t;
}
