#include "model/view_search.h"

#include <algorithm>
#include <numeric>

#include "model/list_pages.h"
#include "model/table_layout.h"

namespace {
Table* table_at(std::vector<ViewBlock>& view, std::size_t number) {
  return const_cast<Table*>(table_by_number(view, number));
}

std::vector<std::uint32_t> all_rows(std::size_t n) {
  std::vector<std::uint32_t> v(n);
  std::iota(v.begin(), v.end(), 0u);
  return v;
}

bool is_all_rows(const std::vector<std::uint32_t>& sel, std::size_t n) {
  if (sel.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (sel[i] != i) return false;
  return true;
}

bool starts_with_note(const std::vector<ViewBlock>& view, const std::string& text) {
  if (view.empty()) return false;
  const auto* n = std::get_if<NoteBlock>(&view.front());
  return n && !n->list_total && n->text == text;
}

bool every_table_empty(const std::vector<ViewBlock>& view, const ViewSearchIndex& index) {
  for (const TableSearchIndex& ts : index.tables)
    if (const Table* t = table_by_number(view, ts.number); t && shown_row_count(*t) > 0) return false;
  return true;
}
}  // namespace

ViewSearchIndex index_view(std::vector<ViewBlock>& view) {
  ViewSearchIndex index;
  for (std::size_t n = 0; const Table* t = table_by_number(view, n); ++n) {
    TableSearchIndex ts;
    ts.number = n;
    ts.id = t->id;
    ts.row_count = t->rows.size();
    ts.builder_sort = t->sort;
    ts.search = t->search;
    if (t->search != RowSearch::None) index.searched = true;
    if (!t->note_when_page_empty.empty()) index.empty_page_note = t->note_when_page_empty;
    index.tables.push_back(std::move(ts));
  }
  for (TableSearchIndex& ts : index.tables) {
    Table& t = *table_at(view, ts.number);
    if (index.searched) t.selection = all_rows(t.rows.size());
    if (ts.search != RowSearch::None) {
      ts.texts = make_row_texts(t.rows, ts.search);
      ts.measures = measure_rows(t);
      ts.matches = *t.selection;
      t.widths = column_widths(t, ts.measures);
    } else {
      t.widths = column_widths(t);
    }
  }
  if (!index.empty_page_note.empty()) index.empty_page_note_shown = starts_with_note(view, index.empty_page_note);
  return index;
}

bool index_matches(const ViewSearchIndex& index, const std::vector<ViewBlock>& view) {
  std::size_t count = 0;
  while (table_by_number(view, count)) ++count;
  if (count != index.tables.size()) return false;
  for (const TableSearchIndex& ts : index.tables) {
    const Table* t = table_by_number(view, ts.number);
    if (t->id != ts.id || t->rows.size() != ts.row_count || t->search != ts.search) return false;
    if (index.searched && !t->selection) return false;
  }
  return index.empty_page_note.empty() || starts_with_note(view, index.empty_page_note) == index.empty_page_note_shown;
}

void search_view(std::vector<ViewBlock>& view, ViewSearchIndex& index, std::string_view search) {
  if (!index.searched) return;
  for (TableSearchIndex& ts : index.tables) {
    Table& t = *table_at(view, ts.number);
    t.sort = ts.builder_sort;  // a search drops a sort by a header click
    if (ts.search == RowSearch::None) {
      if (!t.selection || !is_all_rows(*t.selection, t.rows.size())) t.selection = all_rows(t.rows.size());
      continue;
    }
    std::string needle = search_needle(ts.search, search);
    if (needle != ts.needle) {
      // A longer needle that holds the last one can only match rows the last one matched.
      const bool narrows = !ts.needle.empty() && needle.find(ts.needle) != std::string::npos;
      ts.matches = narrows ? find_rows(ts.texts, t.rows, needle, ts.matches) : find_rows(ts.texts, t.rows, needle);
      ts.needle = std::move(needle);
    }
    t.selection = ts.matches;
    t.widths = column_widths(t, ts.measures);
  }
  // Count notes: the list after each counts its shown rows.
  for (std::size_t i = 0; i + 1 < view.size(); ++i) {
    auto* note = std::get_if<NoteBlock>(&view[i]);
    const auto* list = std::get_if<TableBlock>(&view[i + 1]);
    if (!note || !note->list_total || !list) continue;
    note->text = list_count_text(static_cast<std::int64_t>(shown_row_count(list->table)), *note->list_total);
  }
  if (!index.empty_page_note.empty()) {
    const bool wanted = every_table_empty(view, index);
    if (wanted && !index.empty_page_note_shown) view.insert(view.begin(), NoteBlock{index.empty_page_note});
    if (!wanted && index.empty_page_note_shown) view.erase(view.begin());
    index.empty_page_note_shown = wanted;
  }
}
