// The search of call lists: a row matches when the lower-case search text occurs in
// the lower-case text of one of its cells (full Unicode lower-casing, accents kept).
// For a search per keystroke over many rows, the rows' texts are prepared once
// (`RowTexts`) and searched as one buffer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/view_model.h"

// Full Unicode lower case; a capital sigma at the end of a word becomes "ς".
std::string lower_unicode(std::string_view s);

// A search text lower-cased once, to be matched against many rows.
class LoweredSearch {
 public:
  LoweredSearch(std::string_view search) : text_(lower_unicode(search)) {}
  LoweredSearch(const char* search) : LoweredSearch(std::string_view(search)) {}
  LoweredSearch(const std::string& search) : LoweredSearch(std::string_view(search)) {}
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// True for an empty search; otherwise whether a cell's lower-case text contains the
// lower-case search. Callers pass the search already trimmed.
bool row_matches(const Row& row, const LoweredSearch& search);
// The same for a row still being built.
bool row_matches(const NewRow& row, const LoweredSearch& search);

// The rows that match, in their order.
TableRows filter_rows(TableRows rows, std::string_view search);

// The texts a search looks at, one per row, in one buffer: for AnyCell every cell's
// lower-case text, for FirstCellExact the first cell's text as it is; each text ends
// with a zero byte, so a search without one never matches across two of them.
struct RowTexts {
  RowSearch mode = RowSearch::None;
  std::string buffer;
  std::vector<std::uint32_t> starts;  // row i is buffer[starts[i], starts[i + 1]); one more than rows
  std::size_t rows() const { return starts.empty() ? 0 : starts.size() - 1; }
};
RowTexts make_row_texts(RowSpan rows, RowSearch mode);

// What `search` (trimmed) is looked for in a table's row texts: lower-cased for AnyCell.
std::string search_needle(RowSearch mode, std::string_view search);

// The rows among `candidates` (ascending indices) whose text holds `needle`, in order;
// every candidate for an empty needle. `rows` are the texts' own rows: a needle with a
// zero byte is looked for cell by cell in them.
std::vector<std::uint32_t> find_rows(const RowTexts& texts, RowSpan rows, std::string_view needle,
                                     const std::vector<std::uint32_t>& candidates);
// The same over every row.
std::vector<std::uint32_t> find_rows(const RowTexts& texts, RowSpan rows, std::string_view needle);
