/*
 * Computes what is needed to show a bar or line chart, without drawing anything. A kind is first
 * resolved from the remembered choice or a start value; it then goes, with the single flag, to
 * chart_bars, chart_lines and chart_bounds, which agree only when given the same pair. The bounds
 * and the plot area form the frame through which positions are turned into screen points and back.
 * Along the category axis the labels sit at whole numbers, with the last label at 0 in a
 * horizontal chart. ChartKindMemory holds the only lasting state.
 */
#include "model/chart_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "base/palette.h"
#include "model/format.h"

namespace {
bool is_finite(double v) { return std::isfinite(v); }

// Past its end a series counts as zero, so the two series need not be equally long.
double value_at(const std::vector<double>& s, std::size_t i) { return i < s.size() ? s[i] : 0.0; }

// Grows a range to take in v.
void take_in(ChartRange& r, double v) {
  // An infinite bound would make the span infinite and spoil each point mapped with it, so such
  // values are left out.
  if (!is_finite(v)) return;
  r.lo = std::min(r.lo, v);
  r.hi = std::max(r.hi, v);
}
}  // namespace

// ---- Kinds -------------------------------------------------------------------------

bool chart_is_single(const Chart& c) { return c.single || c.unanswered.empty(); }

// A single series and a horizontal layout each take one kind away, leaving 3, 2 or 1.
unsigned chart_kind_count(bool single, bool horizontal) {
  if (single) return horizontal ? 1 : 2;
  return horizontal ? 2 : 3;
}

std::uint64_t parse_chart_kind(std::optional<std::string_view> text) {
  if (!text) return 0;
  std::string_view s = *text;
  // One leading plus is accepted; a plus with nothing after it gives 0, like any other text that
  // is not a number.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return 0;
  std::uint64_t v = 0;
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  for (char ch : s) {
    if (ch < '0' || ch > '9') return 0;
    auto d = static_cast<std::uint64_t>(ch - '0');
    // Tested before multiplying, because unsigned arithmetic would wrap silently. In whole
    // division, v * 10 + d fits exactly when v is at most (kMax - d) / 10.
    if (v > (kMax - d) / 10) return 0;  // would overflow
    v = v * 10 + d;
  }
  return v;
}

unsigned resolve_chart_kind(std::optional<std::uint64_t> remembered, std::uint64_t start, bool single,
                            unsigned kind_count) {
  std::uint64_t k = remembered ? *remembered : start;
  // Guards the subtraction: with a count of 0 it would wrap to a huge last kind.
  std::uint64_t last = kind_count > 0 ? kind_count - 1 : 0;
  // A kind beyond those on offer becomes the last one: 7 with three kinds gives 2. The minimum is
  // taken in 64 bits, before the narrowing cast.
  auto kind = static_cast<unsigned>(std::min(k, last));
  // A single series has nothing to set side by side, so that choice stands for lines, just as in
  // chart_kind_choices.
  if (single && kind == kChartSideBySide) kind = kChartLines;
  return kind;
}

unsigned ChartKindMemory::kind_of(const Chart& c, std::uint64_t start) const {
  bool single = chart_is_single(c);
  std::optional<std::uint64_t> remembered;
  // The chart's id is the key, so charts with the same id share one remembered kind.
  if (auto k = find(c.id)) remembered = *k;
  return resolve_chart_kind(remembered, start, single, chart_kind_count(single, c.horizontal));
}

void ChartKindMemory::keep(const Chart& c, unsigned kind) {
  // With one kind there is nothing to choose, and storing it could overwrite a real choice kept
  // under the same id.
  if (chart_kind_count(chart_is_single(c), c.horizontal) < 2) return;
  auto it = kinds_.find(c.id);
  if (it == kinds_.end())
    kinds_.emplace(c.id, kind);
  else
    it->second = kind;
}

std::optional<unsigned> ChartKindMemory::find(std::string_view id) const {
  auto it = kinds_.find(id);
  if (it == kinds_.end()) return std::nullopt;
  return it->second;
}

std::vector<unsigned> chart_kind_choices(unsigned kind_count, bool single) {
  std::vector<unsigned> out;
  for (unsigned k = 0; k < kind_count; ++k) out.push_back(single && k == kChartSideBySide ? kChartLines : k);
  return out;
}

std::string_view chart_kind_label(unsigned kind, bool single) {
  if (single) return kind == kChartStacked ? "Στήλες" : kind == kChartLines ? "Γραμμή" : "";
  switch (kind) {
    case kChartStacked:
      return "Στοιβαγμένες στήλες";
    case kChartSideBySide:
      return "Στήλες δίπλα-δίπλα";
    case kChartLines:
      return "Γραμμές";
    default:
      return "";
  }
}

// ---- Series ------------------------------------------------------------------------

Rgb chart_series_color(ChartSeries s) {
  switch (s) {
    case ChartSeries::Answered:
      return palette::accent;
    case ChartSeries::Unanswered:
      return palette::ringing;
    case ChartSeries::Total:
      break;
  }
  return palette::subtitle;
}

std::string_view chart_series_name(ChartSeries s, bool single_line) {
  switch (s) {
    case ChartSeries::Answered:
      return single_line ? "Κλήσεις" : "Απαντήθηκαν";
    case ChartSeries::Unanswered:
      return "Αναπάντητες";
    case ChartSeries::Total:
      break;
  }
  return "Σύνολο";
}

std::vector<ChartSeries> chart_legend(bool single, unsigned kind) {
  if (single) return {};
  std::vector<ChartSeries> out{ChartSeries::Answered, ChartSeries::Unanswered};
  // Only the line kind draws the total as a series of its own; in stacked columns the full height
  // shows it.
  if (kind == kChartLines) out.push_back(ChartSeries::Total);
  return out;
}

std::vector<double> chart_totals(const Chart& c) {
  // As long as the answered series, which sets the number of points.
  std::vector<double> t(c.answered.size());
  for (std::size_t i = 0; i < t.size(); ++i) t[i] = c.answered[i] + value_at(c.unanswered, i);
  return t;
}

double chart_value_max(const Chart& c, unsigned kind) {
  // Starting from 0 means an empty chart, or one with only negative values, has a maximum of 0.
  double m = 0;
  auto over = [&m](const std::vector<double>& s) {
    for (double v : s)
      if (is_finite(v)) m = std::max(m, v);
  };
  // Side by side, the tallest single bar counts; otherwise the sum does. For 8 answered and 5
  // unanswered that is 8 here and 13 below.
  if (kind == kChartSideBySide) {
    over(c.answered);
    over(c.unanswered);
  } else {
    over(chart_totals(c));
  }
  return m;
}

// ---- Header row --------------------------------------------------------------------

ChartHeaderRow chart_header_row(const ChartHeaderWidths& in) {
  ChartHeaderRow out;
  const bool legend = in.legend > 0, chooser = in.chooser > 0;
  const float before_chooser = legend ? kChartLegendGap : kChartTitleGap;
  const float legend_room = legend ? kChartTitleGap + in.legend : 0;
  // A width of 0 means the part is absent, and then its gap is dropped too.
  const float chooser_room = chooser ? before_chooser + in.chooser : 0;
  // First choice: everything fits at full width, and the chooser follows directly after the title
  // and legend.
  if (in.title + legend_room + chooser_room <= in.row) {
    out.title_w = in.title;
    out.legend_x = in.title + kChartTitleGap;
    out.chooser_x = in.title + legend_room + (chooser ? before_chooser : 0);
    return out;
  }
  // From here on space is short, so the chooser is held at the right edge and the title gives way.
  out.chooser_x = chooser ? std::max(0.0f, in.row - in.chooser) : in.row;
  // What is left for the title beside the legend; negative when the row is very narrow, hence the
  // clamp below.
  const float beside = (chooser ? out.chooser_x - before_chooser : in.row) - legend_room;
  // A title shorter than the least width only has to fit itself, so a short one does not push the
  // legend down.
  if (!legend || beside >= std::min(in.title, in.title_least)) {
    out.title_w = std::clamp(beside, 0.0f, in.title);
    out.legend_x = out.title_w + kChartTitleGap;
    return out;
  }
  // The legend would leave the title too little: it takes the line under the row.
  out.legend_below = true;
  // The legend no longer stands between title and chooser, so the title gap applies here.
  out.title_w = std::clamp(chooser ? out.chooser_x - kChartTitleGap : in.row, 0.0f, in.title);
  return out;
}

// ---- Plot items ----------------------------------------------------------------------

double chart_category_position(std::size_t i, std::size_t n, bool horizontal) {
  // Horizontal charts count up from the bottom, so the first label gets the highest position: of
  // three labels, indexes 0, 1, 2 sit at 2, 1, 0.
  return horizontal ? static_cast<double>(n) - 1.0 - static_cast<double>(i) : static_cast<double>(i);
}

std::vector<ChartBar> chart_bars(const Chart& c, unsigned kind, bool single) {
  std::vector<ChartBar> out;
  if (kind == kChartLines) return out;
  std::size_t n = c.labels.size();
  bool side = kind == kChartSideBySide && !single;
  double width = side ? kChartSideWidth : kChartBarWidth;
  double shift = side ? kChartSideOffset : 0.0;
  for (std::size_t i = 0; i < c.answered.size(); ++i) {
    double v = c.answered[i];
    // Leaves a hole instead of a bar; the others keep their places because the position comes from
    // the index.
    if (!is_finite(v)) continue;
    out.push_back({ChartSeries::Answered, chart_category_position(i, n, c.horizontal) - shift, width, 0.0, v});
  }
  if (single) return out;
  for (std::size_t i = 0; i < c.unanswered.size(); ++i) {
    double v = c.unanswered[i];
    if (!is_finite(v)) continue;
    double base = 0;
    // Stacked: on top of the answered bar of the same index.
    if (!side && i < c.answered.size() && is_finite(c.answered[i])) base = c.answered[i];
    // The value stays the bar's own length, not its top: on an answered 5, an unanswered 3 reaches
    // from 5 to 8.
    out.push_back({ChartSeries::Unanswered, chart_category_position(i, n, c.horizontal) + shift, width, base, v});
  }
  return out;
}

std::vector<ChartLine> chart_lines(const Chart& c, unsigned kind, bool single) {
  std::vector<ChartLine> out;
  if (kind != kChartLines) return out;
  if (single) {
    out.push_back({ChartSeries::Answered, c.answered});
    return out;
  }
  out.push_back({ChartSeries::Total, chart_totals(c)});
  out.push_back({ChartSeries::Answered, c.answered});
  out.push_back({ChartSeries::Unanswered, c.unanswered});
  return out;
}

ChartBounds chart_bounds(const Chart& c, unsigned kind, bool single) {
  auto n = static_cast<double>(c.labels.size());
  ChartBounds b;
  // Leaves room for half a category at each end: four labels give -0.5 to 3.5 upright and -0.6 to
  // 3.6 horizontally.
  b.category = c.horizontal ? ChartRange{-0.6, n - 0.4} : ChartRange{-0.5, n - 0.5};
  // Only a starting range; the loops below widen it until the bars and line points fit, including
  // negative values.
  b.value = ChartRange{0.0, chart_value_max(c, kind) * kChartHeadroom};
  for (const ChartBar& bar : chart_bars(c, kind, single)) {
    take_in(b.category, bar.position - bar.width / 2);
    take_in(b.category, bar.position + bar.width / 2);
    take_in(b.value, bar.base);
    take_in(b.value, bar.base + bar.value);
  }
  for (const ChartLine& line : chart_lines(c, kind, single))
    for (std::size_t i = 0; i < line.values.size(); ++i) {
      if (!is_finite(line.values[i])) continue;
      take_in(b.category, static_cast<double>(i));
      take_in(b.value, line.values[i]);
    }
  // Without labels the upright range is empty, -0.5 to -0.5, and becomes -1 to 0.
  if (!(b.category.hi > b.category.lo)) b.category = {b.category.lo - 0.5, b.category.lo + 0.5};
  // A chart of zeros would have the range 0 to 0, and chart_to_screen divides by the span; it
  // becomes 0 to 1.
  if (!(b.value.hi > b.value.lo)) b.value = {b.value.lo, b.value.lo + 1.0};
  return b;
}

float chart_plot_height(bool horizontal, std::size_t n) {
  if (!horizontal) return 230.0f;
  // Each category gets 24 units plus 40 in all: ten need 280, while three come to 112 and are
  // raised to 120.
  return std::max(24.0f * static_cast<float>(n) + 40.0f, 120.0f);
}

// ---- Screen geometry ---------------------------------------------------------------

ChartRect chart_plot_area(ChartRect widget, float left, float bottom) {
  ChartRect r{widget.x0 + left, widget.y0 + kChartTopMargin, widget.x1 - kChartRightMargin, widget.y1 - bottom};
  // Keeps the area at least one unit wide and high even in a tiny widget, since chart_to_plot
  // divides by both.
  r.x1 = std::max(r.x1, r.x0 + 1);
  r.y1 = std::max(r.y1, r.y0 + 1);
  return r;
}

float chart_category_axis_width(float widest_text, float widget_width) {
  float want = std::max(kChartMinCategoryAxis, widest_text + 2 * kChartAxisGap);
  // The axis takes at most half the widget, except that the minimum width wins when half is even
  // less.
  return std::min(want, std::max(kChartMinCategoryAxis, widget_width / 2));
}

namespace {
double span(ChartRange r) { return r.hi - r.lo; }
}  // namespace

ChartPoint chart_to_screen(const ChartFrame& f, double category, double value) {
  double cu = (category - f.bounds.category.lo) / span(f.bounds.category);
  double vu = (value - f.bounds.value.lo) / span(f.bounds.value);
  double w = f.area.width(), h = f.area.height();
  // The value runs to the right and the category upwards; screen y grows downwards, so heights are
  // taken off the bottom edge.
  if (f.horizontal) return {static_cast<float>(f.area.x0 + vu * w), static_cast<float>(f.area.y1 - cu * h)};
  return {static_cast<float>(f.area.x0 + cu * w), static_cast<float>(f.area.y1 - vu * h)};
}

// The inverse of chart_to_screen. Nothing is clamped, so a point outside the area gives
// coordinates outside the bounds.
ChartCoord chart_to_plot(const ChartFrame& f, ChartPoint p) {
  double xu = (p.x - f.area.x0) / static_cast<double>(f.area.width());
  double yu = (f.area.y1 - p.y) / static_cast<double>(f.area.height());
  double along_cat = f.horizontal ? yu : xu;
  double along_val = f.horizontal ? xu : yu;
  return {f.bounds.category.lo + along_cat * span(f.bounds.category),
          f.bounds.value.lo + along_val * span(f.bounds.value)};
}

ChartRect chart_bar_rect(const ChartFrame& f, const ChartBar& b) {
  ChartPoint a = chart_to_screen(f, b.position - b.width / 2, b.base);
  ChartPoint z = chart_to_screen(f, b.position + b.width / 2, b.base + b.value);
  // The two corners can come out in either order, for a negative value or a horizontal chart, so
  // they are sorted into a proper rectangle.
  return {std::min(a.x, z.x), std::min(a.y, z.y), std::max(a.x, z.x), std::max(a.y, z.y)};
}

double chart_category_scale(const ChartFrame& f) {
  return (f.horizontal ? f.area.height() : f.area.width()) / span(f.bounds.category);
}

double chart_value_scale(const ChartFrame& f) {
  return (f.horizontal ? f.area.width() : f.area.height()) / span(f.bounds.value);
}

// ---- Axis marks and texts ----------------------------------------------------------

namespace {
std::vector<double> multiples(ChartRange r, double step) {
  std::vector<double> out;
  if (!(step > 0) || !is_finite(r.lo) || !is_finite(r.hi)) return out;
  double first = std::ceil(r.lo / step);
  double last = std::floor(r.hi / step);
  // Each mark is multiplied out, not added up, so rounding errors do not build up. A range of 0.3
  // to 11 with step 5 gives 5 and 10.
  for (double k = first; k <= last; ++k) out.push_back(k * step);
  return out;
}

bool usable(double pixels_per_unit) { return pixels_per_unit > 0 && is_finite(pixels_per_unit); }
}  // namespace

std::vector<double> grid_steps(ChartRange r, double pixels_per_unit, double min_spacing) {
  if (!usable(pixels_per_unit)) return {};
  // Stays 10 even if that is still too tight. At 4 pixels per unit and a spacing of 15, step 1
  // gives 4 and step 5 gives 20, so 5 is taken.
  double step = 10;
  for (double s : {1.0, 5.0, 10.0})
    if (s * pixels_per_unit >= min_spacing) {
      step = s;
      break;
    }
  return multiples(r, step);
}

std::vector<double> default_marks(ChartRange r, double pixels_per_unit, double min_spacing) {
  if (!usable(pixels_per_unit)) return {};
  // 1, 2, 5, 10, 20, 50, ...: the first whole step whose marks stand far enough apart.
  double decade = 1;
  while (true) {
    for (double m : {1.0, 2.0, 5.0}) {
      double s = m * decade;
      // The second test ends the search before the step overflows. At 0.5 pixels per unit and a
      // spacing of 40, step 50 gives 25 and step 100 gives 50, so 100 is taken.
      if (s * pixels_per_unit >= min_spacing || !is_finite(s * 10)) return multiples(r, s);
    }
    decade *= 10;
  }
}

std::string category_label(const std::vector<std::string>& labels, double x) {
  double i = std::round(x);
  // Written as a negation so that NaN is rejected before the cast to an index. A mark between two
  // categories gets no text: 1.5 rounds to 2 and is 0.5 off.
  if (!(i >= 0) || i >= static_cast<double>(labels.size()) || std::abs(x - i) > 0.000001) return "";
  return labels[static_cast<std::size_t>(i)];
}

std::string category_label_rev(const std::vector<std::string>& labels, double y) {
  double i = std::round(y);
  if (!(i >= 0) || i >= static_cast<double>(labels.size()) || std::abs(y - i) > 0.000001) return "";
  // Undoes the flip of chart_category_position: with three labels, position 2 is the first label.
  return labels[labels.size() - 1 - static_cast<std::size_t>(i)];
}

std::string count_axis_label(double v) {
  if (!is_finite(v) || v < 0 || std::floor(v) != v) return "";
  // Negative zero also lands here and prints without a minus sign.
  if (v == 0) return "0";
  // Large enough for any double: the largest has 309 digits before the point.
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.0f", v);
  return buf;
}

std::vector<ChartAxisText> chart_category_texts(const std::vector<std::string>& labels,
                                                const std::vector<double>& marks, bool horizontal) {
  std::vector<ChartAxisText> out;
  for (double m : marks) {
    std::string t = horizontal ? category_label_rev(labels, m) : category_label(labels, m);
    if (!t.empty()) out.push_back({m, std::move(t)});
  }
  return out;
}

std::vector<ChartAxisText> chart_value_texts(const std::vector<double>& marks) {
  std::vector<ChartAxisText> out;
  for (double m : marks) {
    std::string t = count_axis_label(m);
    if (!t.empty()) out.push_back({m, std::move(t)});
  }
  return out;
}

std::vector<std::size_t> chart_spaced_texts(const std::vector<ChartSpan>& spans, float gap) {
  std::vector<std::size_t> out;
  float end = 0;
  for (std::size_t i = 0; i < spans.size(); ++i) {
    // Spans are expected in order of their start. With a gap of 4, of 0 to 30, 20 to 50 and 40 to
    // 70 the first and third stay, because a dropped text does not move the end.
    if (!out.empty() && spans[i].start < end + gap) continue;
    out.push_back(i);
    end = spans[i].end;
  }
  return out;
}

// ---- Tooltip -----------------------------------------------------------------------

std::optional<std::size_t> chart_tooltip_index(double category_coordinate, std::size_t n, bool horizontal) {
  // Picks the nearest category: 2.4 gives position 2, which among four labels is index 2 upright
  // and index 1 horizontally.
  double r = std::round(category_coordinate);
  if (!(r >= 0) || r >= static_cast<double>(n)) return std::nullopt;
  auto i = static_cast<std::size_t>(r);
  return horizontal ? n - 1 - i : i;
}

ChartTooltip chart_tooltip(const Chart& c, std::size_t i, bool single) {
  ChartTooltip t;
  // An index past the labels leaves the title empty, and its values read as zero.
  if (i < c.labels.size()) t.title = c.labels[i];
  double a = value_at(c.answered, i);
  double u = value_at(c.unanswered, i);
  if (single) {
    t.line = "Κλήσεις: " + fmt_count(a);
    return t;
  }
  t.rows.push_back({ChartSeries::Answered, chart_series_name(ChartSeries::Answered), fmt_count(a)});
  t.rows.push_back({ChartSeries::Unanswered, chart_series_name(ChartSeries::Unanswered), fmt_count(u)});
  // This row and the next are derived from both series, so they name none.
  t.rows.push_back({std::nullopt, chart_series_name(ChartSeries::Total), fmt_count(a + u)});
  t.rows.push_back({std::nullopt, "% απάντ.", fmt_percent(a, a + u)});
  return t;
}
