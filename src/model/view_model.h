// The display blocks of a report page: sections, KPI cards, charts, tables, notes and
// table groups. Plain data, built fresh from each reply by the report builders; a search
// later narrows a table by selecting its rows (model/view_search.h).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// How a cell's value is read. Every kind but Text sorts by `value`: Duration in seconds,
// Percent as the ratio (-1 when there was no base), Heat a heat-map count, Timestamp the
// seconds since 1970-01-01 00:00:00 of the shown date and time (no zone conversion).
enum class CellKind : std::uint8_t { Text = 0, Count = 1, Duration = 2, Percent = 3, Heat = 4, Timestamp = 5 };

// A cell as read from its table: the texts point into the table's buffers and stay valid
// while the table's rows live (moving the table keeps them).
struct Cell {
  std::string_view text;
  std::optional<std::string_view> link;
  double value = 0.0;
  bool bad = false;
  bool good = false;
  CellKind kind = CellKind::Text;
  bool operator==(const Cell&) const = default;
};

// A cell as a builder makes it, before the table packs it.
struct NewCell {
  std::string text;
  std::optional<std::string> link;  // "rec:{id}" opens a recording, any other text a call
  double value = 0.0;
  bool bad = false;   // red text
  bool good = false;  // green text; wins over bad
  CellKind kind = CellKind::Text;
  // Read as a table's cell is (the texts stay this cell's).
  operator Cell() const { return Cell{text, link ? std::optional<std::string_view>(*link) : std::nullopt, value, bad, good, kind}; }
};
using NewRow = std::vector<NewCell>;

// How a table keeps a cell: 8 bytes, the text in the table's one buffer and a value other
// than +0 among the table's values.
struct PackedCell {
  std::uint32_t at = 0;    // the text's offset in the buffer; a zero byte follows it
  std::uint32_t bits = 0;  // size (kSizeBits), kind, bad, good, link, value
  static constexpr std::uint32_t kSizeBits = 24;
  static constexpr std::uint32_t kMaxSize = (1u << kSizeBits) - 1;
  static constexpr std::uint32_t kBad = 1u << 27, kGood = 1u << 28, kLink = 1u << 29, kValue = 1u << 30;
  std::uint32_t size() const { return bits & kMaxSize; }
  CellKind kind() const { return static_cast<CellKind>((bits >> kSizeBits) & 7u); }
  bool has_link() const { return (bits & kLink) != 0; }
  bool has_value() const { return (bits & kValue) != 0; }
};

// Finds texts a table already holds, so that a repeated one (a department, an agent, a
// duration) is kept once. Looks up only in columns where texts come back often enough
// to pay. Lives while the table is being built; a copy starts empty.
class TextInterner {
 public:
  TextInterner() = default;
  TextInterner(const TextInterner&) {}
  TextInterner& operator=(const TextInterner&) {
    slots_.clear();
    columns_.clear();
    used_ = 0;
    return *this;
  }
  TextInterner(TextInterner&&) noexcept = default;
  TextInterner& operator=(TextInterner&&) noexcept = default;
  // Whether texts of column `column` are still looked up.
  bool looks_up(std::size_t column) const;
  // The offset of an earlier copy of `text` in `buffer`, or none; a text looked for and
  // not found is remembered at `at` (where the caller then writes it).
  std::optional<std::uint32_t> find_or_add(const std::vector<char>& buffer, std::size_t column, std::string_view text,
                                           std::uint32_t at);
  void clear() { *this = TextInterner(); }
  std::size_t bytes() const { return slots_.capacity() * sizeof(Slot) + columns_.capacity() * sizeof(Column); }

 private:
  struct Slot {
    std::uint32_t at = 0;
    std::uint32_t size = 0;  // 0: empty (empty texts are never looked up)
    std::uint32_t hash = 0;
  };
  struct Column {
    std::uint32_t tries = 0;
    std::uint32_t hits = 0;
  };
  void grow();
  std::vector<Slot> slots_;
  std::vector<Column> columns_;
  std::size_t used_ = 0;
};

// Everything a table's rows hold, in a few flat arrays: the cells row after row, where
// each row's cells and values start, the values, the texts (each followed by a zero byte,
// a repeated one kept once) and the links apart from them, so that a search of the texts
// never meets a link.
struct RowStore {
  struct LinkAt {
    std::uint32_t cell = 0;  // the cell's index in `cells`
    std::uint32_t at = 0;
    std::uint32_t size = 0;
  };
  std::vector<PackedCell> cells;
  std::vector<std::uint32_t> starts{0};        // row i is cells[starts[i], starts[i + 1])
  std::vector<std::uint32_t> value_starts{0};  // row i's values begin at values[value_starts[i]]
  std::vector<double> values;                  // of the cells with kValue, in cell order
  std::vector<char> texts;
  std::vector<LinkAt> links;  // by cell
  std::vector<char> link_texts;
  TextInterner interner;  // while rows are added

  std::size_t rows() const { return starts.size() - 1; }
  std::string_view text(std::size_t cell) const {
    const PackedCell& c = cells[cell];
    return {texts.data() + c.at, c.size()};
  }
  std::optional<std::string_view> link(std::size_t cell) const;
  const LinkAt* link_at(std::size_t cell) const;  // none without a link
  // Cell `i` of row `row`, and its value.
  Cell cell(std::size_t row, std::size_t i) const;
  double value(std::size_t row, std::size_t i) const;
  std::size_t bytes() const;  // the memory the arrays take
};

namespace view_detail {
// An iterator over position i of a container read by value (cells of a row, rows).
template <typename Owner, typename Value>
class IndexIterator {
 public:
  using value_type = Value;
  using difference_type = std::ptrdiff_t;
  using reference = Value;
  using pointer = void;
  using iterator_category = std::input_iterator_tag;
  IndexIterator() = default;
  IndexIterator(const Owner* owner, std::size_t i) : owner_(owner), i_(i) {}
  Value operator*() const { return (*owner_)[i_]; }
  IndexIterator& operator++() {
    ++i_;
    return *this;
  }
  IndexIterator operator++(int) {
    IndexIterator old = *this;
    ++i_;
    return old;
  }
  bool operator==(const IndexIterator& o) const { return i_ == o.i_; }

 private:
  const Owner* owner_ = nullptr;
  std::size_t i_ = 0;
};
}  // namespace view_detail

// One row of a table, read in place.
class Row {
 public:
  Row() = default;
  Row(const RowStore* store, std::size_t row) : store_(store), row_(static_cast<std::uint32_t>(row)) {}
  std::size_t size() const { return store_ ? store_->starts[row_ + 1] - store_->starts[row_] : 0; }
  bool empty() const { return size() == 0; }
  Cell operator[](std::size_t i) const { return store_->cell(row_, i); }
  Cell at(std::size_t i) const;
  Cell front() const { return (*this)[0]; }
  Cell back() const { return (*this)[size() - 1]; }
  using iterator = view_detail::IndexIterator<Row, Cell>;
  iterator begin() const { return {this, 0}; }
  iterator end() const { return {this, size()}; }
  bool operator==(const Row& o) const;
  bool operator==(const NewRow& o) const;
  const RowStore* store() const { return store_; }
  std::size_t index() const { return row_; }

 private:
  const RowStore* store_ = nullptr;
  std::uint32_t row_ = 0;
};

// A row's cells as a builder's own, to change and add to again.
NewRow to_new_row(Row row);

// A table's rows read in place: what a worker or the workbook keeps of a table's rows
// while the view that owns them lives.
class RowSpan {
 public:
  RowSpan() = default;
  explicit RowSpan(const RowStore* store) : store_(store) {}
  std::size_t size() const { return store_ ? store_->rows() : 0; }
  bool empty() const { return size() == 0; }
  Row operator[](std::size_t i) const { return Row(store_, i); }
  using iterator = view_detail::IndexIterator<RowSpan, Row>;
  iterator begin() const { return {this, 0}; }
  iterator end() const { return {this, size()}; }
  const RowStore* store() const { return store_; }

 private:
  const RowStore* store_ = nullptr;
};

// The rows a table owns. Moving it keeps every Row, RowSpan and text read from it valid;
// adding rows may move the arrays, so readers keep rows that no longer grow.
class TableRows {
 public:
  TableRows() = default;
  TableRows(const TableRows& o) : store_(o.store_ ? std::make_unique<RowStore>(*o.store_) : nullptr) {}
  TableRows(TableRows&&) noexcept = default;
  TableRows& operator=(const TableRows& o) {
    if (this != &o) store_ = o.store_ ? std::make_unique<RowStore>(*o.store_) : nullptr;
    return *this;
  }
  TableRows& operator=(TableRows&&) noexcept = default;
  TableRows(std::initializer_list<NewRow> rows) {
    for (const NewRow& r : rows) push_back(r);
  }
  TableRows(const std::vector<NewRow>& rows) {
    for (const NewRow& r : rows) push_back(r);
  }

  std::size_t size() const { return store_ ? store_->rows() : 0; }
  bool empty() const { return size() == 0; }
  Row operator[](std::size_t i) const { return Row(store_.get(), i); }
  Row at(std::size_t i) const;
  Row front() const { return (*this)[0]; }
  Row back() const { return (*this)[size() - 1]; }
  using iterator = view_detail::IndexIterator<TableRows, Row>;
  iterator begin() const { return {this, 0}; }
  iterator end() const { return {this, size()}; }
  operator RowSpan() const { return RowSpan(store_.get()); }
  const RowStore* store() const { return store_.get(); }

  void push_back(const NewRow& row);
  void push_back(Row row);  // a copy of another table's row
  // Room for `rows` more rows of `cells` cells and `text_bytes` bytes of text in all.
  void reserve(std::size_t rows, std::size_t cells = 0, std::size_t text_bytes = 0);
  void clear() { store_.reset(); }
  // Gives back the room the arrays grew beyond their rows (a long list, once built) and
  // what finding repeated texts took.
  void shrink_to_fit();
  // The rows in the order `order` gives (indices of the rows, each once).
  void reorder(const std::vector<std::uint32_t>& order);
  std::size_t bytes() const { return store_ ? sizeof(RowStore) + store_->bytes() : 0; }
  bool operator==(const TableRows& o) const;

 private:
  RowStore& store();
  std::unique_ptr<RowStore> store_;
};

// A row that may be missing (a table's totals), kept in the table's packed form.
class OptionalRow {
 public:
  OptionalRow() = default;
  OptionalRow(std::nullopt_t) {}
  OptionalRow(const NewRow& row) { rows_.push_back(row); }
  OptionalRow(Row row) { rows_.push_back(row); }
  OptionalRow& operator=(std::nullopt_t) {
    rows_.clear();
    return *this;
  }
  bool has_value() const { return !rows_.empty(); }
  explicit operator bool() const { return has_value(); }
  Row operator*() const { return rows_[0]; }
  struct Arrow {
    Row row;
    const Row* operator->() const { return &row; }
  };
  Arrow operator->() const { return {rows_[0]}; }
  void reset() { rows_.clear(); }
  std::size_t bytes() const { return rows_.bytes(); }
  bool operator==(const OptionalRow& o) const { return rows_ == o.rows_; }

 private:
  TableRows rows_;
};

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
  TableRows rows;
  OptionalRow totals;             // drawn below the rows, never sorted or filtered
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
inline Row shown_row(const Table& t, std::size_t i) { return t.rows[t.selection ? (*t.selection)[i] : i]; }
template <typename F>
void for_each_shown_row(const Table& t, F&& f) {
  if (!t.selection) {
    const std::size_t n = t.rows.size();
    for (std::size_t i = 0; i < n; ++i) f(t.rows[i]);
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
