/*
 * Turns the reply's unanswered caller records into a table, a sentence of totals and the page that
 * holds both. A record's `still` flag and the presence of its callback decide the outcome in the
 * status cell and in the sentence alike, so a change to one rule has to be made in both. The table
 * is filtered while it is built and sorted afterwards; the sentence is counted from the records
 * themselves, so filtering does not change its numbers.
 */
#include "model/unanswered_callers.h"

#include <algorithm>
#include <numeric>

#include "model/collectors.h"
#include "model/format.h"
#include "model/kpi_tables.h"
#include "model/labels.h"
#include "model/sort.h"
#include "model/table_helpers.h"

namespace {
std::string joined(const std::vector<std::string>& parts, std::string_view sep) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += sep;
    out += parts[i];
  }
  return out;
}

// Seconds since 1970 of a "%Y-%m-%dT%H:%M:%S" text; 0 when it does not parse.
double last_call_seconds(const std::string& t) {
  auto dt = parse_date_time(t, 'T');
  return dt ? static_cast<double>(seconds_since_epoch(*dt)) : 0.0;
}

bool has_callback(JsonRef record) { return has(record, "callback"); }

// The outcomes are tested in order: a later answered call wins over a callback, and a callback
// over no contact. A callback that was not answered is still green, and only its text tells the
// difference.
NewCell status_cell(JsonRef record, bool still) {
  NewCell c;
  if (!still) {
    c.text = "✓ Απαντήθηκε " + fmt_short_datetime(json_text(member(record, "answered_later")));
    c.good = true;
  } else if (has_callback(record)) {
    JsonRef cb = member(record, "callback");
    c.text = "↻ Επανάκληση " + fmt_short_datetime(json_text(member(cb, "t"))) + " από " + json_text(member(cb, "ext")) +
             (flag(cb, "answered") ? "" : " (δεν απάντησε)");
    c.good = true;
  } else {
    c.text = "✕ Δεν απαντήθηκε";
    c.bad = true;
  }
  return c;
}
}  // namespace

Table unanswered_callers_table(JsonRef reply, bool only_still, std::string_view search) {
  QueueNames names = queue_names_of(member(reply, "queues"));
  Table t = new_table("unanswered", "Αναπάντητοι καλούντες",
                      {"Αριθμός", "Αναπάντ.", "Πρώτη", "Τελευταία", "Μέγ. αναμονή", "Τμήματα", "Κατάσταση"});
  t.first_col_width = 330.0f;
  for (JsonRef record : list(reply, "unanswered")) {
    bool still = flag(record, "still");
    std::string label = caller_label(record, "caller");
    if (only_still && !still) continue;
    if (!search.empty() && label.find(search) == std::string::npos) continue;
    std::string last = json_text(member(record, "last"));
    NewCell last_cell = text_cell(fmt_short_datetime(last));
    // The column sorts by this number, not by the shown text. A time that does not parse gets 0,
    // the same value as 1970-01-01 00:00:00.
    last_cell.value = last_call_seconds(last);
    last_cell.kind = CellKind::Timestamp;
    // `label` and `last_cell` are moved from here, so the search test and the sort value have to
    // come earlier.
    t.rows.push_back({text_cell(std::move(label)), count_cell(num(record, "count")),
                      text_cell(fmt_short_datetime(json_text(member(record, "first")))), std::move(last_cell),
                      duration_cell(num(record, "max_wait")),
                      text_cell(joined(collect_queue_list_names(member(record, "queues"), names), ", ")),
                      status_cell(record, still)});
  }
  std::vector<std::uint32_t> order(t.rows.size());
  // Sorting indices leaves the packed rows in place while they are compared; reorder then moves
  // them once. Callers whose last calls compare equal keep the reply's order.
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return cell_before(t.rows[a][3], t.rows[b][3], false); });
  t.rows.reorder(order);
  t.sort = SortState{3, false};
  return t;
}

std::string callback_summary(JsonRef reply) {
  std::size_t total = 0, still = 0, called_back = 0;
  for (JsonRef record : list(reply, "unanswered")) {
    ++total;
    if (!flag(record, "still")) continue;
    ++still;
    // Counted only among callers still unanswered, so neither subtraction below can drop under
    // zero: 10 records with 4 still unanswered, 1 of them called back, give 6 answered later and 3
    // without contact.
    if (has_callback(record)) ++called_back;
  }
  return std::to_string(total) + " αριθμοί είχαν αναπάντητη κλήση. Οι " + std::to_string(total - still) +
         " απαντήθηκαν σε επόμενη κλήση τους· από τους " + std::to_string(still) + " που δεν απαντήθηκαν, οι " +
         std::to_string(called_back) + " έλαβαν επανάκληση από εσωτερικό και οι " +
         std::to_string(still - called_back) + " καμία επαφή.";
}

std::vector<ViewBlock> build_unanswered_page(JsonRef reply, bool only_still, std::string_view search) {
  std::vector<ViewBlock> blocks;
  blocks.push_back(incoming_kpis(member(reply, "kpis"), report_threshold(reply)));
  blocks.push_back(SectionBlock{"Αναπάντητοι καλούντες", callback_summary(reply)});
  Table t = unanswered_callers_table(reply, only_still, search);
  t.search = RowSearch::FirstCellExact;  // the summary page's copy is not searched
  blocks.push_back(TableBlock{std::move(t)});
  return blocks;
}
