// A page's search without rebuilding the page. What does not depend on the search is
// built once, from the page built without one: the rows of every table, the text each
// searched row is searched in, each row's width measures, the cards and the other blocks.
// A search then only selects the matching rows of the searched tables (by index, in the
// builder's order), rewrites the count notes of the lists and their column widths, and
// adds or drops the note of a page whose tables all show nothing. The result shows
// exactly what the builder gives for that search.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/search.h"
#include "model/row_measures.h"
#include "model/view_model.h"

// What is kept of one table of the view.
struct TableSearchIndex {
  std::size_t number = 0;  // its number in the view (table_by_number)
  std::string id;          // with its row count: that the view is still the one indexed
  std::size_t row_count = 0;
  std::optional<SortState> builder_sort;  // the order a search brings back
  RowSearch search = RowSearch::None;
  // Searched tables only:
  RowTexts texts;
  RowMeasures measures;
  std::string needle;                   // of the current matches
  std::vector<std::uint32_t> matches;  // ascending
};

struct ViewSearchIndex {
  std::vector<TableSearchIndex> tables;  // every table of the view, in number order
  bool searched = false;                 // at least one table is searched
  std::string empty_page_note;           // from the table that carries one
  bool empty_page_note_shown = false;    // the view starts with it
};

// Prepares a view built without a search (every table's column widths) and indexes it.
// On a page with a searched table every table gets a row selection (all its rows), so
// that sorting reorders the selection and a search can bring the builder's order back.
ViewSearchIndex index_view(std::vector<ViewBlock>& view);

// Whether `index` was made of this view (the same tables with the same rows).
bool index_matches(const ViewSearchIndex& index, const std::vector<ViewBlock>& view);

// Shows the view as its builder makes it with `search` (trimmed): the matching rows of
// each searched table, every table in its builder's order, the count notes of the lists,
// the widths of the searched tables and the empty-page note. A search whose needle
// contains the last one's looks only among the last matches.
void search_view(std::vector<ViewBlock>& view, ViewSearchIndex& index, std::string_view search);
