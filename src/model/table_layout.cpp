/*
 * Works out the on-screen layout of tables, blocks and cards as plain numbers, without drawing.
 * Column widths come from character counts, either by reading the texts of the shown rows or from
 * counts stored earlier by measure_rows; both routes end in widths_of_chars. Heat-map cells go
 * from the table's maximum to a level and then to a fill and text tone. Blocks are planned in one
 * pass that assigns table numbers, and table_by_number walks the view in the same order to find a
 * table again, so the two must count alike.
 */
#include "model/table_layout.h"

#include <algorithm>
#include <cmath>

#include "base/text_helpers.h"

namespace {
// Runs from light to dark; level n uses entry n - 1. The switch to white text in heat_text_white
// depends on how dark these entries are.
constexpr std::array<Rgb, 12> kRamp{{{205, 226, 251},
                                     {183, 211, 246},
                                     {158, 197, 244},
                                     {134, 182, 239},
                                     {109, 167, 236},
                                     {85, 152, 231},
                                     {57, 135, 229},
                                     {42, 120, 214},
                                     {37, 106, 191},
                                     {28, 92, 171},
                                     {24, 79, 149},
                                     {16, 66, 129}}};

bool numeric_kind(CellKind k) { return k == CellKind::Count || k == CellKind::Duration || k == CellKind::Percent; }

// Byte length of the UTF-8 character starting with `lead`.
std::size_t char_len(unsigned char lead) {
  // Covers ASCII and also a stray continuation byte, which is stepped over singly so that a scan
  // of malformed text still advances.
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}
}  // namespace

std::vector<float> widths_of_chars(const std::vector<std::string>& headers, const std::vector<std::size_t>& chars,
                                   float first_col_width, bool heat) {
  std::vector<float> w(headers.size());
  if (w.empty()) return w;
  w[0] = first_col_width;
  const float floor = heat ? 40.0f : 58.0f;
  for (std::size_t i = 1; i < headers.size(); ++i) {
    // Integer arithmetic rounds down: a header of 15 characters counts as 13.
    std::size_t h = utf8_length(headers[i]) * 9 / 10;
    std::size_t n = std::max(i < chars.size() ? chars[i] : 0, h);
    // Ten characters give 10 * 8.2 + 18 = 100 points. Three give 42.6, which stands in a heat map
    // but is raised to 58 in other tables.
    w[i] = std::max(static_cast<float>(static_cast<double>(n) * 8.2 + 18.0), floor);
  }
  return w;
}

namespace {
// The rows `selection` of `rows`, in its order (an iterator of its own: clang 14 cannot
// build the standard library's range views).
class PickedRows {
 public:
  // Holds only views of the rows and the indices, so both must outlive it. Indices are not checked
  // against the row count.
  PickedRows(RowSpan rows, std::span<const std::uint32_t> selection) : rows_(rows), selection_(selection) {}
  std::size_t size() const { return selection_.size(); }
  Row operator[](std::size_t i) const { return rows_[selection_[i]]; }
  using iterator = view_detail::IndexIterator<PickedRows, Row>;
  // Iterators point back at this object, so it has to live as long as the loop over it; a
  // temporary passed straight to measure_column_chars does.
  iterator begin() const { return {this, 0}; }
  iterator end() const { return {this, size()}; }

 private:
  RowSpan rows_;
  std::span<const std::uint32_t> selection_;
};
PickedRows picked(RowSpan rows, std::span<const std::uint32_t> selection) { return PickedRows(rows, selection); }

// The widest cell of every column but the first over the rows `selection` of `rows` (every
// row without one) and the totals row.
std::vector<std::size_t> widest_cells(RowSpan rows, const std::vector<std::uint32_t>* selection,
                                      const OptionalRow& totals, std::size_t columns) {
  // Entry 0 stays 0 because the first column has a fixed width.
  std::vector<std::size_t> m(columns, 0);
  for (std::size_t i = 1; i < columns; ++i)
    m[i] = selection ? measure_column_chars(picked(rows, *selection), totals, i) : measure_column_chars(rows, totals, i);
  return m;
}
}  // namespace

std::vector<float> column_widths(const Table& t) {
  const std::vector<std::uint32_t>* selection = t.selection ? &*t.selection : nullptr;
  return widths_of_chars(t.headers, widest_cells(t.rows, selection, t.totals, t.headers.size()), t.first_col_width,
                         t.heat);
}

// Stores the counts row after row in one flat array, leaving out column 0: the cell of row r and
// column i is at r * columns + i - 1. Hidden rows are measured too, so the result stays usable
// when only the selection changes.
RowMeasures measure_rows(const Table& t) {
  RowMeasures m;
  m.columns = t.headers.empty() ? 0 : t.headers.size() - 1;
  m.chars.assign(t.rows.size() * m.columns, 0);
  std::uint8_t* out = m.chars.data();
  for (const Row& row : t.rows) {
    for (std::size_t i = 1; i <= m.columns; ++i) {
      const std::size_t n = i < row.size() ? utf8_length(row[i].text) : 0;
      // One byte per cell keeps the array small. A count at the cap means "this long or longer",
      // and readers must not take it as exact.
      out[i - 1] = static_cast<std::uint8_t>(std::min<std::size_t>(n, RowMeasures::kSaturated));
    }
    out += m.columns;
  }
  return m;
}

std::vector<float> column_widths(const Table& shape, RowSpan rows,
                                 const std::vector<std::uint32_t>& selection, const RowMeasures& m) {
  // Measures that do not match the table's shape would be read at wrong offsets, so the texts are
  // measured instead. A table without headers also lands here, since 0 + 1 differs from 0, and
  // gets no widths.
  if (m.columns + 1 != shape.headers.size() || m.chars.size() != rows.size() * m.columns)
    return widths_of_chars(shape.headers, widest_cells(rows, &selection, shape.totals, shape.headers.size()),
                           shape.first_col_width, shape.heat);
  std::vector<std::uint8_t> widest(m.columns, 0);
  // Goes through the stored bytes only, without touching cell texts, which is what makes a new
  // selection cheap to lay out.
  for (std::uint32_t r : selection) {
    const std::uint8_t* c = m.chars.data() + r * m.columns;
    for (std::size_t i = 0; i < m.columns; ++i) widest[i] = std::max(widest[i], c[i]);
  }
  std::vector<std::size_t> chars(shape.headers.size(), 0);
  for (std::size_t i = 1; i < chars.size(); ++i) {
    // Below the cap the stored count is exact, and only the totals row, which measure_rows does
    // not cover, still has to be compared; hence the empty row span with the count as starting
    // value.
    const std::uint8_t counted = widest[i - 1];
    // A text too long for its count is measured again, over the shown rows of that column.
    chars[i] = counted == RowMeasures::kSaturated ? measure_column_chars(picked(rows, selection), shape.totals, i)
                                                  : measure_column_chars(RowSpan(), shape.totals, i, counted);
  }
  return widths_of_chars(shape.headers, chars, shape.first_col_width, shape.heat);
}

std::vector<float> column_widths(const Table& t, const RowMeasures& m) {
  if (m.columns + 1 != t.headers.size() || m.chars.size() != t.rows.size() * m.columns) return column_widths(t);
  if (t.selection) return column_widths(t, t.rows, *t.selection, m);
  // Without a selection every row is shown, so a list of all indices lets the same code serve both
  // cases.
  std::vector<std::uint32_t> all(t.rows.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::uint32_t>(i);
  return column_widths(t, t.rows, all, m);
}

float call_list_height(std::size_t rows, float page_height) {
  double body = kHeaderRowHeight + static_cast<double>(rows) * kRowHeight;
  // On a page 500 high the limit is 500 - 44 = 456: ten rows need 26 + 220 = 246 and get it, while
  // a hundred rows are held to 456. A page 200 high would leave 156, which is raised to 200.
  double most = std::clamp<double>(page_height - 2 * kRowHeight, kCallListMinHeight, kCallListMaxHeight);
  return static_cast<float>(std::min<double>(body, most));
}

std::string header_text(const Table& t, std::size_t col) {
  std::string h = col < t.headers.size() ? t.headers[col] : std::string();
  if (t.sort && t.sort->column == col) h += t.sort->ascending ? " ▲" : " ▼";
  return h;
}

double heat_maximum(const Table& t) {
  double m = 0;
  if (!t.heat) return m;
  for_each_shown_row(t, [&](const Row& row) {
    for (const Cell& c : row)
      if (c.kind == CellKind::Heat && !std::isnan(c.value)) m = std::max(m, c.value);
  });
  return m;
}

int heat_level(double value, double maximum) {
  if (!(value > 0)) return 0;  // also NaN
  // Keeps the divisor at 1 or more, so a maximum of 0 cannot cause a division by zero.
  double m = std::max(maximum, 1.0);
  // Splits the range below the maximum into eleven equal steps. For a maximum of 10, a value of 5
  // gives floor(5.5) = 5 and so level 6; the maximum gives 11 and takes level 12 below.
  double scaled = std::floor(11.0 * value / m);
  // Written as a negation so that NaN, as from infinity divided by infinity, also returns here and
  // never reaches the integer cast.
  if (!(scaled < 11.0)) return 12;  // the maximum itself, and anything beyond
  return static_cast<int>(scaled) + 1;
}

// Clamping keeps the index inside the ramp, but level 0 then yields the first colour; callers must
// test for "no fill" themselves.
Rgb heat_color(int level) { return kRamp[static_cast<std::size_t>(std::clamp(level, 1, 12) - 1)]; }

// The order of the tests decides: a link stays left even if its kind is numeric, and a "·" is
// centred whatever its kind.
CellAlign cell_alignment(const Cell& c, std::size_t col) {
  if (col == 0 || c.link) return CellAlign::Left;
  if (c.kind == CellKind::Heat || c.text == "·") return CellAlign::Center;
  if (numeric_kind(c.kind)) return CellAlign::Right;
  return CellAlign::Left;
}

CellLook cell_look(const Cell& c, double heat_max, bool totals) {
  CellLook look;
  look.bold = totals;
  if (c.kind == CellKind::Heat) {
    look.heat_level = heat_level(c.value, heat_max);
    if (look.heat_level == 0)
      look.tone = TextTone::Secondary;
    else
      look.tone = heat_text_white(look.heat_level) ? TextTone::White : TextTone::Black;
  }
  // Runs after the heat-map part on purpose: a flag replaces the text tone but leaves the heat
  // level, so the fill remains.
  if (c.good)
    look.tone = TextTone::Good;
  else if (c.bad)
    look.tone = TextTone::Bad;
  return look;
}

std::string_view link_hover_text(std::string_view link) {
  return link.substr(0, 4) == "rec:" ? "Ακρόαση / αποθήκευση ηχογράφησης" : "Λεπτομέρειες κλήσης";
}

std::vector<BlockPlan> plan_blocks(const std::vector<ViewBlock>& view) {
  std::vector<BlockPlan> plans;
  plans.reserve(view.size());
  std::size_t number = 0;
  // Points at a title inside `view` and stays set until the next section, so other blocks in
  // between do not end a heading's effect on later tables.
  const std::string* last_heading = nullptr;
  static const std::string kEmpty;
  for (const ViewBlock& block : view) {
    BlockPlan p;
    // Taken before the block's own tables are counted. A table, a group of two and another table
    // start at 0, 1 and 3; a block without tables gets the number of the next one.
    p.first_table = number;
    if (const auto* s = std::get_if<SectionBlock>(&block)) {
      p.space_before = 10;
      last_heading = &s->title;
    } else if (std::holds_alternative<KpisBlock>(block)) {
      p.space_before = 6;
    } else if (const auto* c = std::get_if<ChartBlock>(&block)) {
      p.skip = c->chart.labels.empty();
      p.space_before = p.skip ? 0 : 10;
    } else if (const auto* t = std::get_if<TableBlock>(&block)) {
      // Before the first section the comparison is with an empty title, so only an untitled table
      // counts as hidden there.
      p.hide_title = t->table.title == (last_heading ? *last_heading : kEmpty);
      number += 1;
    } else if (const auto* g = std::get_if<TableGroupBlock>(&block)) {
      p.space_before = 8;
      number += g->tables.size();
    }
    // Skipped charts get a plan too, which keeps plan i matched to block i of the view.
    plans.push_back(p);
  }
  return plans;
}

const Table* table_by_number(const std::vector<ViewBlock>& view, std::size_t number) {
  std::size_t n = 0;
  for (const ViewBlock& block : view) {
    if (const auto* t = std::get_if<TableBlock>(&block)) {
      if (n++ == number) return &t->table;
    } else if (const auto* g = std::get_if<TableGroupBlock>(&block)) {
      // Here n never exceeds `number`, because an earlier match would have returned, so the
      // unsigned subtraction cannot wrap. The pointer refers into `view` and is valid only while
      // that list is unchanged.
      if (number - n < g->tables.size()) return &g->tables[number - n];
      n += g->tables.size();
    }
  }
  return nullptr;
}

float kpi_card_height(float label_h, float value_h, float sub_h) {
  // Three lines have two gaps, so the fixed part is 2 * 8 + 2 * 2 = 20.
  return KpiGeometry::margin_y * 2 + label_h + value_h + sub_h + 2 * KpiGeometry::line_spacing;
}

std::string elide_text(std::string_view text, float max_width, const std::function<float(std::string_view)>& width_of) {
  if (width_of(text) <= max_width) return std::string(text);
  constexpr std::string_view kEllipsis = "…";
  // The longest prefix of whole characters that fits with the ellipsis.
  std::size_t best = 0, i = 0;
  // Tries ever longer prefixes and stops at the first that is too wide with the ellipsis. If not
  // even one character fits, `best` stays 0 and the result is the ellipsis alone.
  while (i < text.size()) {
    // The limit handles a last character whose bytes are cut short, which would otherwise push the
    // index past the end.
    std::size_t next = std::min(text.size(), i + char_len(static_cast<unsigned char>(text[i])));
    std::string candidate(text.substr(0, next));
    candidate += kEllipsis;
    if (width_of(candidate) > max_width) break;
    best = next;
    i = next;
  }
  std::string out(text.substr(0, best));
  // No blank right before the ellipsis.
  while (!out.empty() && out.back() == ' ') out.pop_back();
  out += kEllipsis;
  return out;
}
