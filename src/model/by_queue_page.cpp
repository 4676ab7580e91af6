/*
 * Builds the by-department page from one report reply, as a list of blocks in display order. The
 * departments read from "queues" fix the rows of all three matrices, and the dates collected from
 * "daily" fix the columns of the first two. Each row walks these lists and looks its values up, so
 * a gap in the reply becomes a zero and never a missing cell. The third matrix takes its columns
 * from the extensions found in "queue_agent", and the closing note spells out the same extensions.
 */
#include "model/by_queue_page.h"

#include <algorithm>
#include <set>
#include <string>

#include "model/collectors.h"
#include "model/format.h"
#include "model/kpi_tables.h"
#include "model/labels.h"
#include "model/sort.h"
#include "model/table_helpers.h"

namespace {
// Share of unanswered calls; "·" when the department had no calls.
NewCell unanswered_share_cell(double un, double n) {
  // Returning here also keeps the division below away from a zero count.
  if (n <= 0.0) return text_cell("·");
  NewCell c = percent_cell(un, n);
  // One in five is already bad: 2 of 10 is marked, 1 of 10 is not.
  c.bad = un / n >= 0.2;
  return c;
}

// Extensions that answered for any listed department, in (length, bytes) order.
std::vector<std::string> answering_extensions(JsonRef queue_agent, const QueueNames& queues) {
  std::vector<std::string> exts;
  std::set<std::string> seen;
  for (const auto& [id, name] : queues) {
    for (const auto& [ext, v] : obj(queue_agent, id).items()) {
      // The set only filters repeats, so an extension that answered for several departments
      // becomes one column.
      if (seen.insert(std::string(ext)).second) exts.emplace_back(ext);
    }
  }
  std::stable_sort(exts.begin(), exts.end(), numeric_string_less);
  return exts;
}
}  // namespace

std::vector<ViewBlock> build_by_queue_page(JsonRef reply) {
  const QueueNames queues = queue_names_of(member(reply, "queues"));
  std::vector<ViewBlock> blocks;
  blocks.reserve(7);
  blocks.push_back(incoming_kpis(member(reply, "kpis"), report_threshold(reply)));
  blocks.push_back(ChartBlock{per_queue_chart(reply)});
  blocks.push_back(TableBlock{per_queue_table(reply)});

  const std::vector<std::string> days = collect_dates(member(reply, "daily"));
  std::vector<std::string> headers{"Τμήμα"};
  for (const auto& d : days) headers.push_back(day_label(d));
  headers.push_back("Σύνολο");

  Table calls = new_table("queue_day", "Κλήσεις ανά τμήμα και ημέρα", headers);
  calls.heat = true;
  Table share = new_table("queue_day_un", "% αναπάντητων ανά τμήμα και ημέρα", headers);
  JsonRef queue_day = member(reply, "queue_day");
  std::vector<double> day_totals(days.size(), 0.0);
  for (const auto& [id, name] : queues) {
    const std::string label = label_with_name(id, queues);
    NewRow crow{text_cell(label)}, srow{text_cell(label)};
    crow.reserve(days.size() + 2);
    srow.reserve(days.size() + 2);
    JsonRef per_day = obj(queue_day, id);
    double n_sum = 0.0, un_sum = 0.0;
    for (std::size_t i = 0; i < days.size(); ++i) {
      // A day's value is an array with the calls first and the unanswered calls second; a short or
      // absent one reads as zeros.
      JsonRef pair = as_list(member(per_day, days[i]));
      const double n = pair.size() > 0 ? as_num(pair[0]) : 0.0;
      const double un = pair.size() > 1 ? as_num(pair[1]) : 0.0;
      day_totals[i] += n;
      n_sum += n;
      un_sum += un;  // also on days without calls, as the server counts them
      crow.push_back(heat_cell(n));
      srow.push_back(unanswered_share_cell(un, n));
    }
    crow.push_back(count_cell(n_sum));
    // The row's share is the sum over the sum, not the mean of the daily shares: 1 of 2 and 0 of 8
    // give 1 of 10, not 25%.
    srow.push_back(unanswered_share_cell(un_sum, n_sum));
    calls.rows.push_back(std::move(crow));
    share.rows.push_back(std::move(srow));
  }
  calls.totals = count_totals_row(day_totals);

  JsonRef queue_agent = member(reply, "queue_agent");
  const std::vector<std::string> exts = answering_extensions(queue_agent, queues);
  std::vector<std::string> agent_headers{"Τμήμα"};
  agent_headers.insert(agent_headers.end(), exts.begin(), exts.end());
  agent_headers.push_back("Σύνολο");
  Table answers = new_table("queue_agent", "Ποιος απάντησε σε κάθε τμήμα", std::move(agent_headers));
  answers.heat = true;
  for (const auto& [id, name] : queues) {
    NewRow row{text_cell(label_with_name(id, queues))};
    row.reserve(exts.size() + 2);
    JsonRef per_ext = obj(queue_agent, id);
    double sum = 0.0;
    for (const auto& ext : exts) {
      const double v = num(per_ext, ext);
      sum += v;
      row.push_back(heat_cell(v));
    }
    // Covers the whole department, because the columns were collected from these same
    // per-department objects.
    row.push_back(count_cell(sum));
    answers.rows.push_back(std::move(row));
  }

  std::string names;
  for (const auto& label : collect_key_labels(exts, member(reply, "agent_names"))) {
    if (!names.empty()) names += ", ";
    names += label;
  }

  blocks.push_back(TableBlock{std::move(calls)});
  blocks.push_back(TableBlock{std::move(share)});
  blocks.push_back(TableBlock{std::move(answers)});
  blocks.push_back(NoteBlock{"Εσωτερικά: " + names});
  return blocks;
}
