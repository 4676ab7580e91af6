/*
 * Assembles the pages built around a table of single calls. Each page turns the records under
 * "calls" into rows and narrows them by the search text, while its cards or summary come from the
 * whole reply. build_list_table sets up and filters the table. push_call_list then places a count
 * note in front of it, so the table must be filtered before it gets there.
 */
#include "model/list_pages.h"

#include "model/call_rows.h"
#include "model/collectors.h"
#include "model/format.h"
#include "model/kpi_tables.h"
#include "model/labels.h"
#include "model/search.h"
#include "model/table_helpers.h"

std::string list_count_text(std::int64_t shown, std::int64_t total) {
  const std::string s = fmt_count(static_cast<double>(shown));
  // Equal counts get the plain wording, so a search that matches all rows reads like no search.
  // With 5 of 12 rows shown, the text names both numbers and mentions the filter.
  if (shown == total) return s + " κλήσεις. Κλικ στην ημερομηνία για λεπτομέρειες και ηχογράφηση.";
  return s + " από " + fmt_count(static_cast<double>(total)) +
         " κλήσεις (φίλτρο αναζήτησης). Κλικ στην ημερομηνία για λεπτομέρειες.";
}

ViewBlock build_list_count_note(std::int64_t shown, std::int64_t total) {
  // The raw total travels beside the text; the other note on these pages sets a text only.
  return NoteBlock{list_count_text(shown, total), total};
}

Table build_list_table(std::string id, std::string title, std::vector<std::string> headers, TableRows rows,
                       std::string_view search) {
  Table t = new_table(std::move(id), std::move(title), std::move(headers));
  t.first_col_width = 120.0f;
  t.call_list = true;
  t.search = RowSearch::AnyCell;
  // The filter works on finished rows, so a search can match only what the row builders put into
  // the cells, not other members of the record.
  t.rows = filter_rows(std::move(rows), search);
  // A narrow search can leave far more capacity than rows; this asks for the surplus back.
  t.rows.shrink_to_fit();
  return t;
}

// Takes a table that is already filtered and the number of records before filtering. The row
// builder should give one row per record: otherwise the two counts differ without a search and the
// note speaks of a filter.
void push_call_list(std::vector<ViewBlock>& blocks, Table table, std::size_t total) {
  // The rows are counted before the table is moved away below; afterwards the count could be that
  // of an emptied table.
  blocks.push_back(build_list_count_note(static_cast<std::int64_t>(shown_row_count(table)), static_cast<std::int64_t>(total)));
  // Built in place: moving a whole TableBlock through a temporary variant draws a false
  // GCC 12 maybe-uninitialized alarm; the table is moved in afterwards, as an aggregate
  // built from arguments in place is beyond some compilers still.
  std::get<TableBlock>(blocks.emplace_back(std::in_place_type<TableBlock>)).table = std::move(table);
}

std::vector<ViewBlock> build_answered_list_page(JsonRef reply, std::string_view search) {
  const QueueNames queues = queue_names_of(member(reply, "queues"));
  JsonRef calls = list(reply, "calls");
  std::vector<ViewBlock> blocks;
  // Room for the cards, the count note and the table.
  blocks.reserve(3);
  blocks.push_back(incoming_kpis(member(reply, "kpis"), report_threshold(reply)));
  push_call_list(
      blocks,
      build_list_table("ans_list", "Απαντημένες κλήσεις",
                       {"Ημερομηνία", "Τμήμα", "Καλών", "Απάντησε", "Αναμονή", "Διάρκεια", "Έκλεισε", "Ηχογρ."},
                       build_answered_call_rows(calls, queues), search),
      calls.size());
  return blocks;
}

std::vector<ViewBlock> build_unanswered_list_page(JsonRef reply, std::string_view search) {
  const QueueNames queues = queue_names_of(member(reply, "queues"));
  JsonRef calls = list(reply, "calls");
  UnansweredTally tally;
  // Fills tally while it builds the rows, so it has to run before the note below reads the counts.
  TableRows rows = build_unanswered_call_rows(calls, queues, tally);
  std::vector<ViewBlock> blocks;
  blocks.reserve(3);
  blocks.push_back(incoming_kpis(member(reply, "kpis"), report_threshold(reply)));
  // Counted over every record: the search narrows the list, never these numbers.
  blocks.push_back(NoteBlock{std::to_string(calls.size()) +
                             " αναπάντητες κλήσεις: " + std::to_string(tally.called_back) +
                             " με επανάκληση από εσωτερικό (εξερχόμενη κλήση στον ίδιο αριθμό έως 2 ημέρες μετά), " +
                             std::to_string(tally.answered_later) + " ο πελάτης ξανακάλεσε και απαντήθηκε, " +
                             std::to_string(tally.no_contact) + " χωρίς καμία επαφή."});
  // The note above takes the place of the count note, so the table is added directly and not
  // through push_call_list.
  blocks.push_back(TableBlock{build_list_table(
      "un_list", "Αναπάντητες κλήσεις", {"Ημερομηνία", "Τμήμα", "Καλών", "Αναμονή", "Αιτία", "Κουδούνισε σε", "Μετά"},
      std::move(rows), search)});
  return blocks;
}

std::vector<ViewBlock> build_lost_by_agent_page(JsonRef reply, std::string_view search) {
  const QueueNames queues = queue_names_of(member(reply, "queues"));
  Table sum = new_table("lba_sum", "Ανά εσωτερικό",
                        {"Εσωτερικό", "Κλήσεις που δεν σήκωσε", "…από αυτές χάθηκαν", "Κουδουνίσματα χωρίς απάντηση"});
  sum.first_col_width = 230.0f;
  // The summary rows keep the order of "per_agent", and the table gets neither a sort nor a totals
  // row.
  for (const auto& a : list(reply, "per_agent")) {
    const double lost = num(a, "lost");
    NewCell lost_cell = count_cell(lost);
    // A single lost call is enough for the mark here, unlike the share of one fifth in
    // queue_kpi_row.
    lost_cell.bad = lost > 0.0;
    sum.rows.push_back(NewRow{text_cell(join_dash(member(a, "agent"), member(a, "name"))), count_cell(num(a, "calls")),
                           std::move(lost_cell), count_cell(num(a, "rings"))});
  }
  JsonRef calls = list(reply, "calls");
  std::vector<ViewBlock> blocks;
  blocks.reserve(3);
  std::get<TableBlock>(blocks.emplace_back(std::in_place_type<TableBlock>)).table = std::move(sum);  // see push_call_list
  // The summary stays complete during a search; only this list and its count note follow the
  // search text.
  push_call_list(blocks,
                 build_list_table("lba_list", "Κλήσεις που κουδούνισαν χωρίς απάντηση",
                                  {"Ημερομηνία", "Εσωτερικό", "Τμήμα", "Καλών", "Φορές", "Αναμονή καλούντα", "Τελικά"},
                                  build_lost_call_rows(calls, queues), search),
                 calls.size());
  return blocks;
}
