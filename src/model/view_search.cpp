#include "model/view_search.h"

#include <algorithm>
#include <numeric>
#include <type_traits>

#include "model/list_pages.h"
#include "model/table_layout.h"

// The rows of a table stay put when its block moves (the empty-page note goes in front).
static_assert(std::is_nothrow_move_constructible_v<ViewBlock>);

namespace {
Table* table_at(std::vector<ViewBlock>& view, std::size_t number) {
  return const_cast<Table*>(table_by_number(view, number));
}

std::vector<std::uint32_t> all_rows(std::size_t n) {
  std::vector<std::uint32_t> v(n);
  std::iota(v.begin(), v.end(), 0u);
  return v;
}

bool starts_with_note(const std::vector<ViewBlock>& view, const std::string& text) {
  if (view.empty()) return false;
  const auto* n = std::get_if<NoteBlock>(&view.front());
  return n && !n->list_total && n->text == text;
}

std::vector<float> widths_of(const TableSearchIndex& ts, const std::vector<std::uint32_t>& selection) {
  return column_widths(ts.shape, ts.rows, selection, ts.measures);
}

// The whole state in the patch: whatever the view showed of the page before (a result
// the view never took over, the page as made), it shows the state after it.
void finish_patch(const ViewSearchIndex& index, ViewState& state, ViewPatch& patch) {
  for (std::size_t n = 0; n < state.tables.size(); ++n) {
    const TableState& t = state.tables[n];
    patch.tables.push_back(ViewPatch::TablePatch{n, t.selection, t.sort, t.widths});
  }
  for (std::size_t k = 0; k < index.count_notes.size(); ++k) {
    const CountNote& c = index.count_notes[k];
    state.note_texts[k] =
        list_count_text(static_cast<std::int64_t>(state.tables[c.table].selection.size()), c.total);
  }
  patch.note_texts = state.note_texts;
  if (!index.empty_page_note.empty())
    state.empty_page_note_shown = std::all_of(state.tables.begin(), state.tables.end(),
                                              [](const TableState& t) { return t.selection.empty(); });
  patch.empty_page_note = state.empty_page_note_shown;
}
}  // namespace

ViewSearchIndex index_view(std::vector<ViewBlock>& view) {
  ViewSearchIndex index;
  for (std::size_t n = 0; Table* t = table_at(view, n); ++n) {
    TableSearchIndex ts;
    ts.number = n;
    ts.builder_sort = t->sort;
    ts.search = t->search;
    if (t->search != RowSearch::None) index.searched = true;
    if (!t->note_when_page_empty.empty()) index.empty_page_note = t->note_when_page_empty;
    t->rows.shrink_to_fit();  // no rows are added once indexed: what finding repeats took goes
    t->selection = all_rows(t->rows.size());
    if (ts.search != RowSearch::None) {
      ts.texts = make_row_texts(t->rows, ts.search);
      ts.measures = measure_rows(*t);
      t->widths = column_widths(*t, ts.measures);
    } else {
      t->widths = column_widths(*t);
    }
    ts.rows = t->rows;
    ts.shape = new_table(t->id, "", t->headers);
    ts.shape.totals = t->totals;
    ts.shape.first_col_width = t->first_col_width;
    ts.shape.heat = t->heat;
    ts.built_widths = t->widths;
    index.tables.push_back(std::move(ts));
  }
  if (!index.empty_page_note.empty()) index.empty_page_note_built = starts_with_note(view, index.empty_page_note);
  const std::size_t lead = index.empty_page_note_built ? 1 : 0;
  std::size_t table_number = 0;
  for (std::size_t i = 0; i < view.size(); ++i) {
    const auto* note = std::get_if<NoteBlock>(&view[i]);
    if (note && note->list_total && i + 1 < view.size() && std::holds_alternative<TableBlock>(view[i + 1]))
      index.count_notes.push_back(CountNote{i - lead, table_number, *note->list_total});
    if (std::holds_alternative<TableBlock>(view[i])) ++table_number;
    if (const auto* g = std::get_if<TableGroupBlock>(&view[i])) table_number += g->tables.size();
  }
  return index;
}

ViewState initial_view_state(const ViewSearchIndex& index) {
  ViewState s;
  for (const TableSearchIndex& ts : index.tables) {
    TableState t;
    t.selection = all_rows(ts.rows.size());
    t.sort = ts.builder_sort;
    t.widths = ts.built_widths;
    if (ts.search != RowSearch::None) t.matches = t.selection;
    s.tables.push_back(std::move(t));
  }
  s.note_texts.resize(index.count_notes.size());
  for (std::size_t k = 0; k < index.count_notes.size(); ++k) {
    const CountNote& c = index.count_notes[k];
    s.note_texts[k] = list_count_text(static_cast<std::int64_t>(index.tables[c.table].rows.size()), c.total);
  }
  s.empty_page_note_shown = index.empty_page_note_built;
  return s;
}

ViewPatch search_patch(const ViewSearchIndex& index, ViewState& state, std::string_view search) {
  ViewPatch patch;
  if (!index.searched) {
    finish_patch(index, state, patch);
    return patch;
  }
  for (const TableSearchIndex& ts : index.tables) {
    TableState& t = state.tables[ts.number];
    if (ts.search == RowSearch::None) {
      if (t.reordered) t.selection = all_rows(ts.rows.size());  // a search drops a header's order
    } else {
      std::string needle = search_needle(ts.search, search);
      if (needle != t.needle) {
        // A longer needle that holds the last one can only match rows the last one matched.
        const bool narrows = !t.needle.empty() && needle.find(t.needle) != std::string::npos;
        t.matches = narrows ? find_rows(ts.texts, ts.rows, needle, t.matches) : find_rows(ts.texts, ts.rows, needle);
        t.needle = std::move(needle);
        t.selection = t.matches;
        t.widths = widths_of(ts, t.selection);
      } else if (t.reordered) {
        t.selection = t.matches;
      }
    }
    t.sort = ts.builder_sort;
    t.reordered = false;
  }
  finish_patch(index, state, patch);
  return patch;
}

ViewPatch sort_patch(const ViewSearchIndex& index, ViewState& state, ViewSortKeys& keys, std::size_t number,
                     std::size_t column) {
  ViewPatch patch;
  if (number < index.tables.size() && column < index.tables[number].shape.headers.size()) {
    const TableSearchIndex& ts = index.tables[number];
    TableState& t = state.tables[number];
    const Row first = t.selection.empty() ? Row() : ts.rows[t.selection[0]];
    const bool ascending = click_sorts_ascending(t.sort, column, t.selection.empty() ? nullptr : &first);
    t.sort = SortState{column, ascending};
    if (keys.tables.size() != index.tables.size()) keys.tables.assign(index.tables.size(), {});
    auto& columns = keys.tables[number];
    if (columns.size() <= column) columns.resize(column + 1);
    if (!columns[column]) columns[column] = column_sort_keys(ts.rows, column);
    sort_selection(t.selection, *columns[column], ascending);
    t.reordered = true;
  }
  finish_patch(index, state, patch);
  return patch;
}

void apply_patch(std::vector<ViewBlock>& view, const ViewSearchIndex& index, ViewPatch& patch) {
  for (ViewPatch::TablePatch& p : patch.tables) {
    Table* t = table_at(view, p.number);
    if (!t) continue;
    if (!t->selection) t->selection.emplace();
    t->selection->swap(p.selection);
    std::swap(t->sort, p.sort);
    t->widths.swap(p.widths);
  }
  const bool lead_now = !index.empty_page_note.empty() && starts_with_note(view, index.empty_page_note);
  for (std::size_t k = 0; k < index.count_notes.size() && k < patch.note_texts.size(); ++k) {
    const std::size_t at = index.count_notes[k].block + (lead_now ? 1 : 0);
    if (at < view.size())
      if (auto* note = std::get_if<NoteBlock>(&view[at])) note->text.swap(patch.note_texts[k]);
  }
  if (!index.empty_page_note.empty()) {
    if (patch.empty_page_note && !lead_now) view.insert(view.begin(), NoteBlock{index.empty_page_note});
    if (!patch.empty_page_note && lead_now) view.erase(view.begin());
  }
}

void search_view(std::vector<ViewBlock>& view, const ViewSearchIndex& index, ViewState& state,
                 std::string_view search) {
  ViewPatch patch = search_patch(index, state, search);
  apply_patch(view, index, patch);
}
