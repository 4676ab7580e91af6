// The display blocks of a report page: sections, KPI cards, charts, tables, notes and
// table groups. Plain data, built fresh from each reply by the report builders; a search
// later narrows a table by selecting its rows (model/view_search.h).
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// How a cell's value is read. Every kind but Text sorts by `value`: Duration in seconds,
// Percent as the ratio (-1 when there was no base), Heat a heat-map count, Timestamp the
// seconds since 1970-01-01 00:00:00 of the shown date and time (no zone conversion).
enum class CellKind : std::uint8_t { Text = 0, Count = 1, Duration = 2, Percent = 3, Heat = 4, Timestamp = 5 };

struct Cell {
  std::string text;
  std::optional<std::string> link;  // "rec:{id}" opens a recording, any other text a call
  double value = 0.0;
  bool bad = false;   // red text
  bool good = false;  // green text; wins over bad
  CellKind kind = CellKind::Text;
};

using Row = std::vector<Cell>;

struct SortState {
  std::size_t column = 0;
  bool ascending = true;
  bool operator==(const SortState&) const = default;
};

// How a page's search narrows a table: not at all; rows with a cell whose Unicode
// lower-case text contains the lower-case search (the call lists); rows whose first cell
// contains the search exactly, case kept (the unanswered callers).
enum class RowSearch : std::uint8_t { None = 0, AnyCell = 1, FirstCellExact = 2 };

// Every row, and the totals row, has exactly one cell per header, in header order.
struct Table {
  std::string id;
  std::string title;  // empty: no heading
  std::vector<std::string> headers;
  std::vector<Row> rows;
  std::optional<Row> totals;      // drawn below the rows, never sorted or filtered
  std::optional<SortState> sort;  // none: the rows are in the builder's order
  float first_col_width = 190.0f;  // points
  bool heat = false;               // heat map: Heat cells are shaded, no row stripes
  bool call_list = false;          // rows get their own scroll area

  // The rows shown, as indices into `rows` in display order; none: every row, in order.
  // Everything that reads a table's rows reads them through it (shown_row).
  std::optional<std::vector<std::uint32_t>> selection;
  RowSearch search = RowSearch::None;
  // When no table of the page shows a row, the page starts with this note (empty: none).
  std::string note_when_page_empty;
  // Every column's width for the rows shown, worked out when they change (column_widths
  // of model/table_layout.h); empty when not worked out, and the drawing measures itself.
  std::vector<float> widths;
};

Table new_table(std::string id, std::string title, std::vector<std::string> headers);

// The rows shown and the i-th of them (i below shown_row_count).
inline std::size_t shown_row_count(const Table& t) { return t.selection ? t.selection->size() : t.rows.size(); }
inline const Row& shown_row(const Table& t, std::size_t i) { return t.rows[t.selection ? (*t.selection)[i] : i]; }
template <typename F>
void for_each_shown_row(const Table& t, F&& f) {
  if (!t.selection) {
    for (const Row& r : t.rows) f(r);
  } else {
    for (std::uint32_t i : *t.selection) f(t.rows[i]);
  }
}

struct KpiCard {
  std::string label;
  std::string value;
  std::string sub;
};

struct Chart {
  std::string id;
  std::string title;
  std::vector<std::string> labels;
  std::vector<double> answered;
  std::vector<double> unanswered;
  bool horizontal = false;
  bool single = false;
};

struct SectionBlock {
  std::string title;
  std::string text;
};
struct KpisBlock {
  std::vector<KpiCard> cards;
};
struct ChartBlock {
  Chart chart;
};
struct TableBlock {
  Table table;
};
struct NoteBlock {
  std::string text;
  // A call list's count note: the number of calls of the list in the next block, which
  // it counts when a search narrows that list. None for every other note.
  std::optional<std::int64_t> list_total;
};
struct TableGroupBlock {
  std::vector<Table> tables;
};

// Variant order is the block kind number: Section, Kpis, Chart, Table, Note, TableGroup.
using ViewBlock = std::variant<SectionBlock, KpisBlock, ChartBlock, TableBlock, NoteBlock, TableGroupBlock>;

// Report kinds with a PDF when the server description names none.
inline constexpr std::array<std::string_view, 4> DEFAULT_PDF_KINDS{"summary", "by_queue", "by_agent", "ringgroups"};
