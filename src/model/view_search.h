// A page's search and header sorts without rebuilding the page. What does not depend on
// the search is built once, from the page built without one: the rows of every table, the
// text each searched row is searched in, each row's width measures, the cards and the other
// blocks (the index, never changed once made). A search or a sort then works out, away from
// the view, what the view shows: the matching rows of the searched tables (by index, in
// the builder's order or a header's), the count notes of the lists, their column widths
// and whether the note of a page whose tables all show nothing leads the page; the view
// takes that over with a few swaps. The result shows exactly what the builder gives for
// that search, sorted as sort_table_by_column sorts.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/row_measures.h"
#include "model/search.h"
#include "model/sort.h"
#include "model/view_model.h"

// What is kept of one table of the view.
struct TableSearchIndex {
  std::size_t number = 0;  // its number in the view (table_by_number)
  std::optional<SortState> builder_sort;  // the order a search brings back
  RowSearch search = RowSearch::None;
  // The table's rows: they stay where they are while the view lives, wherever its blocks
  // move, and never change once indexed.
  RowSpan rows;
  Table shape;  // the table without its rows: what its widths are worked out from
  std::vector<float> built_widths;
  // Searched tables only:
  RowTexts texts;
  RowMeasures measures;
};

// A call list's count note: block `block` of the view as built (the empty-page note apart)
// counts the shown rows of table `table`.
struct CountNote {
  std::size_t block = 0;
  std::size_t table = 0;
  std::int64_t total = 0;
};

struct ViewSearchIndex {
  std::vector<TableSearchIndex> tables;  // every table of the view, in number order
  bool searched = false;                 // at least one table is searched
  std::string empty_page_note;           // from the table that carries one
  bool empty_page_note_built = false;    // the view as built starts with it
  std::vector<CountNote> count_notes;
};

// What a table shows besides its rows, as the last search or sort left it, and the matches
// of the last needle (a longer needle looks only among them).
struct TableState {
  std::vector<std::uint32_t> selection;
  std::optional<SortState> sort;
  std::vector<float> widths;
  std::string needle;
  std::vector<std::uint32_t> matches;  // ascending
  bool reordered = false;              // sorted by a header since the last search
};

// The state a view's searches and sorts go on from.
struct ViewState {
  std::vector<TableState> tables;  // by table number
  std::vector<std::string> note_texts;  // by count note
  bool empty_page_note_shown = false;
};

// What the view shows after a search or a sort, whatever it showed before: every table's
// selection, order and widths, every count note's text and the empty-page note. Applied,
// it holds what it replaced.
struct ViewPatch {
  struct TablePatch {
    std::size_t number = 0;
    std::vector<std::uint32_t> selection;
    std::optional<SortState> sort;
    std::vector<float> widths;
  };
  std::vector<TablePatch> tables;
  std::vector<std::string> note_texts;
  bool empty_page_note = false;
};

// Prepares a view built without a search (every table's column widths, every table a
// row selection of all its rows, so that sorting reorders the selection and never the
// rows) and indexes it.
ViewSearchIndex index_view(std::vector<ViewBlock>& view);
// The state of the view as index_view left it.
ViewState initial_view_state(const ViewSearchIndex& index);

// Shows `search` (trimmed) as the builder does: the matching rows of each searched table,
// every table in its builder's order, the count notes, the widths of the searched tables
// and the empty-page note. A needle that contains the last one looks only among its
// matches. `state` goes on from the result.
ViewPatch search_patch(const ViewSearchIndex& index, ViewState& state, std::string_view search);

// Sort keys of the columns of one view, worked out the first time a column is sorted.
struct ViewSortKeys {
  std::vector<std::vector<std::optional<ColumnSortKeys>>> tables;  // [table][column]
};
// A click on `column` of table `number`, as sort_table_by_column does it to the table.
ViewPatch sort_patch(const ViewSearchIndex& index, ViewState& state, ViewSortKeys& keys, std::size_t number,
                     std::size_t column);

// Takes the patch over into the view the index was made of (in the state the patches
// before it left it); `patch` then holds what the view held.
void apply_patch(std::vector<ViewBlock>& view, const ViewSearchIndex& index, ViewPatch& patch);

// Both in one go on the view itself (tests, tools).
void search_view(std::vector<ViewBlock>& view, const ViewSearchIndex& index, ViewState& state,
                 std::string_view search);
