/*
 * Turns a ring-group report reply into the blocks of three pages. The calls page and the
 * unanswered-callers page open with the shared KPI cards, fed from the reply's "kpis" and its
 * threshold, and pass the search text on to their list table. The members page has neither cards
 * nor search: it sets the reply's "per_member" rows against its "ring_groups". The builders share
 * no state, and every table relies on its cells being pushed in the order of its headers.
 */
#include "model/rg_pages.h"

#include <optional>
#include <string>

#include "model/agent_tables.h"
#include "model/call_rows.h"
#include "model/collectors.h"
#include "model/format.h"
#include "model/kpi_tables.h"
#include "model/labels.h"
#include "model/list_pages.h"
#include "model/rg_summary_page.h"
#include "model/table_helpers.h"

namespace {
// Quotes three headers of members_table word for word, so renaming a column there means changing
// this text too.
constexpr std::string_view kMembersLegend =
    "Κουδούνισαν: κλήσεις ομάδας που χτύπησαν στο εσωτερικό· Χάθηκαν: από αυτές, όσες δεν απάντησε κανείς· "
    "Κατειλημμένο: το εσωτερικό (ή μία από τις συσκευές του) απάντησε «κατειλημμένο».";

// The answered share is taken over the calls that rang at the member: rang 20 and answered 15
// gives 15 of 20.
Table members_table(JsonRef members) {
  Table t = new_table("rg_members", "Ανά μέλος",
                      {"Εσωτερικό", "Κουδούνισαν", "Απάντησε", "% απάντ.", "Χάθηκαν", "Κατειλημμένο", "Συν. ομιλίας"});
  t.first_col_width = 230.0f;
  for (const auto& m : members) {
    const double rang = num(m, "rang"), answered = num(m, "answered"), missed = num(m, "missed");
    // Built ahead of the row because its flag has to be set before the cell is moved in; a single
    // missed call sets it.
    NewCell lost = count_cell(missed);
    lost.bad = missed > 0.0;
    t.rows.push_back(NewRow{text_cell(join_dash(member(m, "ext"), member(m, "name"))), count_cell(rang),
                         count_cell(answered), percent_cell(answered, rang), std::move(lost),
                         count_cell(num(m, "busy")), duration_cell(num(m, "talk"))});
  }
  return t;
}

// One row per member and one column per group, between the member's label and the total: three
// groups give five columns, and no groups leave just the label and a total of 0.
Table member_group_map(JsonRef members, JsonRef groups) {
  std::vector<std::string> keys;
  // The group's "ext" text is both the column header and the key looked up in each member's
  // "groups", so the two must be spelled alike.
  for (const auto& g : groups) keys.push_back(json_text(member(g, "ext")));
  std::vector<std::string> headers{"Εσωτερικό"};
  headers.insert(headers.end(), keys.begin(), keys.end());
  headers.push_back("Σύνολο");
  Table t = new_table("rg_member_group", "Κλήσεις που κουδούνισαν ανά μέλος και ομάδα", std::move(headers));
  t.heat = true;
  t.first_col_width = 230.0f;
  for (const auto& m : members) {
    NewRow row{text_cell(join_dash(member(m, "ext"), member(m, "name")))};
    row.reserve(keys.size() + 2);
    JsonRef per_group = member(m, "groups");
    double sum = 0.0;
    for (const auto& k : keys) {
      const double v = num(per_group, k);
      sum += v;
      row.push_back(heat_cell(v));
    }
    // The total adds up the shown columns only. With columns 600 and 601, a member holding 600: 4,
    // 601: 3 and 602: 2 gets 7, not 9.
    row.push_back(count_cell(sum));
    t.rows.push_back(std::move(row));
  }
  return t;
}
}  // namespace

std::vector<ViewBlock> build_rg_calls_page(JsonRef reply, std::string_view search) {
  JsonRef calls = list(reply, "calls");
  Table t = build_list_table(
      "rg_calls", "Κλήσεις ομάδων",
      {"Ημερομηνία", "Ομάδα", "Καλών", "Κουδούνισε σε", "Αποτέλεσμα", "Κουδούνισμα", "Διάρκεια", "Τύπος", "Ηχογρ."},
      build_rg_call_rows(calls), search);
  std::vector<ViewBlock> blocks;
  blocks.reserve(3);
  blocks.push_back(rg_kpis(member(reply, "kpis"), report_threshold(reply)));
  // The count is that of the reply's calls, whatever the search text.
  push_call_list(blocks, std::move(t), calls.size());
  return blocks;
}

std::vector<ViewBlock> build_rg_members_page(JsonRef reply) {
  JsonRef groups = list(reply, "ring_groups");
  JsonRef members = list(reply, "per_member");
  std::string names;
  for (const auto& label : collect_member_labels(groups)) {
    if (!names.empty()) names += ", ";
    names += label;
  }
  // Stays empty when workload_table yields no table, so the page can do without that block.
  std::optional<ViewBlock> workload;
  if (auto t = workload_table(members, "ext", "talk"))
    workload = TableBlock{std::move(*t)};
  return collect_blocks({TableBlock{members_table(members)}, NoteBlock{std::string(kMembersLegend)}},
                        std::move(workload), TableBlock{member_group_map(members, groups)},
                        NoteBlock{"Ομάδες: " + names});
}

std::vector<ViewBlock> build_rg_missed_page(JsonRef reply, std::string_view search) {
  JsonRef missed = list(reply, "missed");
  // Callers with no contact afterwards: neither answered later nor called back.
  std::size_t no_contact = 0;
  // Counts over the whole reply, not the searched rows. Of 10 callers, 5 with only "later", 2 with
  // only "callback" and 1 with both leave 2 without contact.
  for (const auto& m : missed) {
    if (!has(m, "later") && !has(m, "callback")) ++no_contact;
  }
  Table t = build_list_table("rg_missed", "Αναπάντητοι καλούντες (ομάδες)",
                             {"Αριθμός", "Αναπάντ.", "Πρώτη", "Τελευταία", "Ομάδες", "Μετά"},
                             build_rg_missed_rows(missed), search);
  t.first_col_width = 330.0f;
  std::vector<ViewBlock> blocks;
  blocks.reserve(3);
  blocks.push_back(rg_kpis(member(reply, "kpis"), report_threshold(reply)));
  blocks.push_back(NoteBlock{std::to_string(missed.size()) + " αριθμοί είχαν αναπάντητη κλήση σε ομάδα· " +
                             std::to_string(no_contact) +
                             " χωρίς καμία επαφή μετά (ούτε ξανακάλεσαν με απάντηση ούτε τους κάλεσε εσωτερικό)."});
  blocks.push_back(TableBlock{std::move(t)});
  return blocks;
}
