// How a report's tables, blocks and KPI cards are laid out on screen, apart from the
// drawing: column widths from character counts, header arrows, heat-map levels and their
// colours, cell alignment and colours, link hover texts, table numbering across table
// groups, the hidden-title rule, block spacing and the KPI card's geometry.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/rgb.h"
#include "base/text_helpers.h"
#include "model/row_measures.h"
#include "model/view_model.h"

// The largest character count of column `col` over the rows (any range of them: a table's
// rows or a choice of them) and then the totals row, starting from `start`.
template <typename Rows>
std::size_t measure_column_chars(Rows&& rows, const OptionalRow& totals, std::size_t col,
                                 std::size_t start = 0) {
  std::size_t m = start;
  for (const Row& row : rows)
    if (col < row.size()) m = std::max(m, utf8_length(row[col].text));
  if (totals && col < totals->size()) m = std::max(m, utf8_length((*totals)[col].text));
  return m;
}

// Every column's width in points over the table's shown rows and its totals row: column 0
// the first-column width; column i the larger of its widest cell and 9/10 of its header (in
// characters) times 8.2 plus 18, at least 40 in a heat map and 58 elsewhere. No text is
// laid out.
std::vector<float> column_widths(const Table& t);
// The widths for the widest cell of every column (in characters; column 0 is not read).
std::vector<float> widths_of_chars(const std::vector<std::string>& headers, const std::vector<std::size_t>& chars,
                                   float first_col_width, bool heat);

// The measures of every row of `t` (`rows`, whatever is shown).
RowMeasures measure_rows(const Table& t);
// column_widths(t) from the measures of its rows.
std::vector<float> column_widths(const Table& t, const RowMeasures& m);
// The same for the rows `selection` of `rows` (measured in `m`) under the headers, totals
// row, first-column width and heat flag of `shape`.
std::vector<float> column_widths(const Table& shape, RowSpan rows,
                                 const std::vector<std::uint32_t>& selection, const RowMeasures& m);

inline constexpr float kHeaderRowHeight = 26.0f;
inline constexpr float kRowHeight = 22.0f;
inline constexpr float kTotalsRowHeight = 24.0f;
inline constexpr float kCallListMaxHeight = 560.0f;

// The height a call list's own scroll area takes: its rows' height, at most 560, and two rows
// less than the page it scrolls in (`page_height`, the page's part on screen; at least 200):
// some of the page then always shows beside the list, so the wheel reaches the page too.
inline constexpr float kCallListMinHeight = 200.0f;
float call_list_height(std::size_t rows, float page_height = kCallListMaxHeight + 2 * kRowHeight);

// The header text with " ▼" (descending) or " ▲" (ascending) on the sorted column.
std::string header_text(const Table& t, std::size_t col);
inline constexpr std::string_view kHeaderHover = "Ταξινόμηση";

// The largest value of the rows' heat-map cells, from 0, skipping values that are not
// numbers; the totals row does not take part. 0 for a table that is not a heat map.
double heat_maximum(const Table& t);
// 0 (no fill) for a value not above 0 or not a number; else 1..12 relative to `maximum`
// (taken as at least 1).
int heat_level(double value, double maximum);
// The ramp's colour of a level 1..12.
Rgb heat_color(int level);
// Levels 7 to 12 carry white text, 1 to 6 black.
inline bool heat_text_white(int level) { return level >= 7; }

enum class CellAlign : std::uint8_t { Left, Center, Right };
// Column 0 and link cells left; heat-map cells and "·" centred; counts, durations and
// percentages right; everything else left.
CellAlign cell_alignment(const Cell& c, std::size_t col);

// What colours a cell's text: its own flags first (good over bad), then a heat-map cell's
// level (black, white, or grey without a level), else the default text colour.
enum class TextTone : std::uint8_t { Normal, Black, White, Secondary, Bad, Good };
struct CellLook {
  int heat_level = 0;  // 0: no fill
  TextTone tone = TextTone::Normal;
  bool bold = false;  // the totals row
};
CellLook cell_look(const Cell& c, double heat_max, bool totals);

// The hover text of a link cell.
std::string_view link_hover_text(std::string_view link);

inline constexpr std::string_view kNoData = "Δεν υπάρχουν δεδομένα για την περίοδο.";

// What the block list draws for one block, worked out before drawing.
struct BlockPlan {
  float space_before = 0.0f;
  bool skip = false;             // a chart without categories: nothing at all
  std::size_t first_table = 0;   // the number of its (first) table
  bool hide_title = false;       // a Table block whose title repeats the last heading
};
// One plan per block. Tables are numbered in block order, a table group's tables one
// after the other: the order of collect_export_tables.
std::vector<BlockPlan> plan_blocks(const std::vector<ViewBlock>& view);
inline constexpr float kSpaceAfterBlocks = 30.0f;

// The table with a given number, as plan_blocks numbers them; nullptr beyond the last.
const Table* table_by_number(const std::vector<ViewBlock>& view, std::size_t number);

// A KPI card: 12 left and right, 8 above and below, content exactly 148 wide.
struct KpiGeometry {
  static constexpr float margin_x = 12.0f;
  static constexpr float margin_y = 8.0f;
  static constexpr float content_width = 148.0f;
  static constexpr float line_spacing = 2.0f;
  static constexpr float rounding = 6.0f;
  static constexpr float outer_width = content_width + 2 * margin_x;
};
// The card's outer height for the heights of its three lines.
float kpi_card_height(float label_h, float value_h, float sub_h);

// The text cut so that it and "…" fit `max_width` (the text itself when it fits);
// characters are never split. `width_of` measures a text.
std::string elide_text(std::string_view text, float max_width, const std::function<float(std::string_view)>& width_of);
