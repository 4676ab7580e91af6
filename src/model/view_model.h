// The display blocks of a report page: sections, KPI cards, charts, tables, notes and
// table groups. Plain data, built fresh from each reply by the report builders.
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
};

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
};

Table new_table(std::string id, std::string title, std::vector<std::string> headers);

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
};
struct TableGroupBlock {
  std::vector<Table> tables;
};

// Variant order is the block kind number: Section, Kpis, Chart, Table, Note, TableGroup.
using ViewBlock = std::variant<SectionBlock, KpisBlock, ChartBlock, TableBlock, NoteBlock, TableGroupBlock>;

struct ReportKind {
  std::string_view key;
  std::string_view title;
  std::string_view description;
};

// The 13 report kinds the wizard offers, in their fixed order.
const std::array<ReportKind, 13>& report_kinds();

// Report kinds with a PDF when the server description names none.
inline constexpr std::array<std::string_view, 4> DEFAULT_PDF_KINDS{"summary", "by_queue", "by_agent", "ringgroups"};
