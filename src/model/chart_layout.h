// Everything of a report chart that is not drawing: the kinds it offers and the one it
// shows, its series, value range, plot size and coordinates, bars and lines, axis marks
// and their texts, the legend and the tooltip under the pointer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/rgb.h"
#include "model/view_model.h"

// ---- Kinds -------------------------------------------------------------------------

// Display kinds; a single-series chart uses 0 (bars) and 2 (a line) only.
inline constexpr unsigned kChartStacked = 0;
inline constexpr unsigned kChartSideBySide = 1;
inline constexpr unsigned kChartLines = 2;

// One series: the flag is set or there is no unanswered series.
bool chart_is_single(const Chart& c);
// How many kinds are offered: 3 / 2 for two series (vertical / horizontal), 2 / 1 for one.
unsigned chart_kind_count(bool single, bool horizontal);

// The start kind from the text of the environment variable: an unsigned decimal number
// with an optional leading "+" and nothing else; unset, empty, a lone sign, an overflow
// or anything else gives 0.
std::uint64_t parse_chart_kind(std::optional<std::string_view> text);

// The kind a chart shows: the remembered one, else `start`; clamped to the kinds offered,
// and 1 becomes 2 on a single chart (bars and a line, no side by side).
unsigned resolve_chart_kind(std::optional<std::uint64_t> remembered, std::uint64_t start, bool single,
                            unsigned kind_count);

// The kind chosen per chart id, for as long as the program runs: one memory serves every
// page, so charts of the same id on different pages share it.
class ChartKindMemory {
 public:
  // The kind chart `c` shows: the one remembered for its id, else `start`, resolved.
  unsigned kind_of(const Chart& c, std::uint64_t start) const;
  // Keeps the kind shown; only charts that offer a choice (two kinds or more) keep one.
  void keep(const Chart& c, unsigned kind);
  std::optional<unsigned> find(std::string_view id) const;

 private:
  std::map<std::string, unsigned, std::less<>> kinds_;
};

// The chooser's entries in ascending order: 0..count-1, or 0 and 2 for a single chart.
std::vector<unsigned> chart_kind_choices(unsigned kind_count, bool single);
// The chooser's text of a kind.
std::string_view chart_kind_label(unsigned kind, bool single);

// ---- Series ------------------------------------------------------------------------

enum class ChartSeries { Answered, Unanswered, Total };

Rgb chart_series_color(ChartSeries s);
// The legend and tooltip name; the answered line of a single chart is "Κλήσεις".
std::string_view chart_series_name(ChartSeries s, bool single_line = false);

// Legend entries of the header row: none for one series, "Σύνολο" only with lines.
std::vector<ChartSeries> chart_legend(bool single, unsigned kind);

// answered i + unanswered i (a missing unanswered value is 0), as long as the answered series.
std::vector<double> chart_totals(const Chart& c);

// The largest value (at least 0, not-a-number skipped): of both series side by side,
// of the totals otherwise. The plot takes in this × 1.08.
double chart_value_max(const Chart& c, unsigned kind);
inline constexpr double kChartHeadroom = 1.08;

// ---- Header row --------------------------------------------------------------------

// The gaps of the header row: after the title, between legend entries, before the chooser
// (after the legend; after a title without a legend, the first).
inline constexpr float kChartTitleGap = 16;
inline constexpr float kChartLegendGap = 12;
inline constexpr float kChartChooserWidth = 170;

// The header row at its width, in the row's own coordinates (0 its left edge, `row` its right
// one): the title, the legend and the kind chooser left to right where all fit. Where they do
// not, the chooser stands whole at the row's right end and the title gives way, cut with "…";
// where the title would keep less than `title_least` beside the legend, the legend goes on the
// line under the row, from its left, and the title has the room up to the chooser.
struct ChartHeaderWidths {
  float row = 0;
  float title = 0;        // the title's whole width
  float title_least = 0;  // the least of the title shown beside the legend (its first word and "…")
  float legend = 0;       // the legend's entries with the gaps between them; 0: no legend
  float chooser = 0;      // 0: no chooser
};
struct ChartHeaderRow {
  float title_w = 0;  // below the whole width: cut with "…"
  float legend_x = 0;
  bool legend_below = false;
  float chooser_x = 0;
};
ChartHeaderRow chart_header_row(const ChartHeaderWidths& in);

// ---- Plot items in plot coordinates -------------------------------------------------

// Category i sits at i on a vertical chart and at n-1-i on a horizontal one (first on top).
double chart_category_position(std::size_t i, std::size_t n, bool horizontal);

struct ChartBar {
  ChartSeries series;
  double position = 0;  // along the category axis: the bar's centre
  double width = 0;     // along the category axis
  double base = 0;      // along the value axis
  double value = 0;     // the bar runs from base to base + value
};
// Bars of kinds 0 and 1, answered bars first (none for lines). Not-a-number values give no bar.
std::vector<ChartBar> chart_bars(const Chart& c, unsigned kind, bool single);
inline constexpr double kChartBarWidth = 0.62;
inline constexpr double kChartSideWidth = 0.32;
inline constexpr double kChartSideOffset = 0.17;

struct ChartLine {
  ChartSeries series;
  std::vector<double> values;  // point i at (i, values[i]); not-a-number leaves a gap
};
// Lines of kind 2 in drawing order: totals, answered, unanswered (one answered line when single).
std::vector<ChartLine> chart_lines(const Chart& c, unsigned kind, bool single);
inline constexpr float kChartLineWidth = 2.2f;
inline constexpr float kChartMarkerRadius = 3.5f;

struct ChartRange {
  double lo = 0, hi = 0;
  bool operator==(const ChartRange&) const = default;
};
struct ChartBounds {
  ChartRange category;  // x on vertical charts, y on horizontal ones
  ChartRange value;
};
// What the plot shows: the category range (-0.5..n-0.5 vertical, -0.6..n-0.4 horizontal),
// 0..value maximum × 1.08, and whatever the bars and points reach beyond. A value range of
// no width opens to 0..1.
ChartBounds chart_bounds(const Chart& c, unsigned kind, bool single);

// Whole height of the plot: 230 vertical; max(24 n + 40, 120) horizontal.
float chart_plot_height(bool horizontal, std::size_t n);

// ---- Screen geometry ---------------------------------------------------------------

struct ChartPoint {
  float x = 0, y = 0;
};
struct ChartRect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float width() const { return x1 - x0; }
  float height() const { return y1 - y0; }
  bool contains(ChartPoint p) const { return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1; }
  bool operator==(const ChartRect&) const = default;
};

// The plot area inside the widget, leaving `left` for the left axis's texts and `bottom`
// for the bottom axis's texts, and a small margin at the top and right.
ChartRect chart_plot_area(ChartRect widget, float left, float bottom);
inline constexpr float kChartTopMargin = 6;
inline constexpr float kChartRightMargin = 14;

// The room of the category axis of a horizontal chart: its widest text and a gap, at least
// 220, and never more than half the widget so the bars keep room.
float chart_category_axis_width(float widest_text, float widget_width);
inline constexpr float kChartMinCategoryAxis = 220;
inline constexpr float kChartAxisGap = 6;

struct ChartFrame {
  ChartRect area;
  ChartBounds bounds;
  bool horizontal = false;
};
struct ChartCoord {
  double category = 0, value = 0;
};
ChartPoint chart_to_screen(const ChartFrame& f, double category, double value);
ChartCoord chart_to_plot(const ChartFrame& f, ChartPoint p);
// A bar's rectangle on screen (corners ordered).
ChartRect chart_bar_rect(const ChartFrame& f, const ChartBar& b);
// Pixels per unit along either axis.
double chart_category_scale(const ChartFrame& f);
double chart_value_scale(const ChartFrame& f);

// ---- Axis marks and texts ----------------------------------------------------------

// Marks of the category axis of vertical charts: whole multiples of the first of 1, 5
// and 10 whose spacing (`pixels_per_unit` × step) is at least `min_spacing`, 10 when none is.
std::vector<double> grid_steps(ChartRange r, double pixels_per_unit, double min_spacing);
// The ordinary marks: multiples of the first whole step of 1, 2, 5, 10, 20, 50, ... whose
// spacing is at least `min_spacing`.
std::vector<double> default_marks(ChartRange r, double pixels_per_unit, double min_spacing);

// Category axis texts: label i at a mark within 0.000001 of a whole i in 0..n-1, else "".
std::string category_label(const std::vector<std::string>& labels, double x);
// The same for a horizontal chart, whose position i shows label n-1-i.
std::string category_label_rev(const std::vector<std::string>& labels, double y);
// Value axis texts: a whole number at least 0, in plain digits (0, 5, 1500); else "".
std::string count_axis_label(double v);

struct ChartAxisText {
  double position = 0;
  std::string text;
  bool operator==(const ChartAxisText&) const = default;
};
// The marks that carry a text, with it.
std::vector<ChartAxisText> chart_category_texts(const std::vector<std::string>& labels,
                                                const std::vector<double>& marks, bool horizontal);
std::vector<ChartAxisText> chart_value_texts(const std::vector<double>& marks);

// Of texts in order along an axis, given by their [start, end) spans in pixels: the ones
// to draw so that none overlaps the previous one drawn (with `gap` between).
struct ChartSpan {
  float start = 0, end = 0;
};
std::vector<std::size_t> chart_spaced_texts(const std::vector<ChartSpan>& spans, float gap);

// ---- Tooltip -----------------------------------------------------------------------

// The category under the pointer's category coordinate: rounded; none below 0, at n or
// beyond, or not a number; reversed (n-1-r) on a horizontal chart.
std::optional<std::size_t> chart_tooltip_index(double category_coordinate, std::size_t n, bool horizontal);

struct ChartTooltipRow {
  std::optional<ChartSeries> swatch;
  std::string_view name;
  std::string value;
};
struct ChartTooltip {
  std::string title;                  // the category label
  std::string line;                   // single charts: "Κλήσεις: {}"
  std::vector<ChartTooltipRow> rows;  // two series: answered, unanswered, total, share answered
};
ChartTooltip chart_tooltip(const Chart& c, std::size_t i, bool single);
