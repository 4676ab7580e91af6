/*
 * Draws a chart as a header row (title, legend, kind chooser) with the plot under it and a tooltip
 * over the hovered category. draw_chart takes the kind from a memory shared by all charts, lets
 * the header change it, stores it and only then draws the plot, so a new choice shows in the same
 * frame. Bounds, marks, bars and the mapping to the screen come from the chart_* functions; the
 * code here measures text, reserves room and paints on the window's draw list. Text has to be
 * measured in the font it is drawn in, so both happen inside the same FontScope or with the same
 * family and size.
 */
#include "gui/widgets/chart_ui.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/chart_layout.h"
#include "platform/platform.h"
#include "gui/widgets/fonts.h"
#include "gui/widgets/style.h"
#include "gui/widgets/widgets.h"
#include "gui/widgets/layout_ui.h"

namespace {

// For the life of the program, shared by every page.
ChartKindMemory& kind_memory() {
  static ChartKindMemory m;
  return m;
}

std::uint64_t start_kind() {
  // The variable is read once, on the first call; changing it later in the run has no effect. An
  // unset variable reaches the parser as nullopt.
  static const std::uint64_t k = [] {
    auto v = platform::env("VEXO_CHART_KIND");
    return parse_chart_kind(v ? std::optional<std::string_view>(*v) : std::nullopt);
  }();
  return k;
}

ImU32 color32(ChartSeries s) { return to_u32(chart_series_color(s)); }

ImVec2 vec(ChartPoint p) { return ImVec2(p.x, p.y); }

constexpr float kLegendSwatch = 11;
constexpr float kTipSwatch = 10;
constexpr float kSwatchRounding = 2;
constexpr float kAxisTextSize = 12;
const ImU32 kPlotFill = to_u32(palette::white);
const ImU32 kPlotBorder = to_u32(palette::plot_border);
const ImU32 kGridLine = to_u32(palette::grid_line);
const ImU32 kAxisText = to_u32(palette::subtitle);

// Moves the cursor down so an item of height `h` sits in the middle of a row of `row_h`.
void centre_in_row(float row_top, float row_h, float h) { ImGui::SetCursorPosY(row_top + (row_h - h) * 0.5f); }

// A filled square of the series colour, taking its room in the layout.
void swatch(float size, ImU32 color) {
  // The position is taken before Dummy, which moves the cursor on. The draw list takes no room by
  // itself, so the Dummy is what keeps the next item clear of the square.
  ImVec2 p = ImGui::GetCursorScreenPos();
  ImGui::Dummy(ImVec2(size, size));
  ImGui::GetWindowDrawList()->AddRectFilled(p, ImVec2(p.x + size, p.y + size), color, kSwatchRounding);
}

// The legend's entries from the cursor, each centred in the line from `line_top`, `line_h` high.
void chart_legend_ui(const std::vector<ChartSeries>& legend, float line_top, float line_h, float legend_h) {
  for (std::size_t i = 0; i < legend.size(); ++i) {
    if (i > 0) ImGui::SameLine(0, kChartLegendGap);
    // The swatch and the name differ in height, so each sets its own vertical position from
    // `line_top`; counting from the previous item would let the offsets add up along the row.
    centre_in_row(line_top, line_h, kLegendSwatch);
    swatch(kLegendSwatch, color32(legend[i]));
    ImGui::SameLine(0, 5);
    centre_in_row(line_top, line_h, legend_h);
    label_styled(chart_series_name(legend[i]), FontFamily::Proportional, 12.5f, &colors::subtitle);
  }
}

// Title, legend and (with two or more kinds) the chooser, in one row; may change `kind`.
// The chooser never leaves the row: where the row is short the title gives way, and then the
// legend takes the line below (chart_header_row).
void chart_controls_ui(const Chart& c, bool single, unsigned& kind, unsigned kind_count) {
  // Both are read before any item moves the cursor; everything in the row is placed from them.
  const float left = ImGui::GetCursorPosX();
  const float row_top = ImGui::GetCursorPosY();
  const std::vector<ChartSeries> legend = chart_legend(single, kind);
  // All widths are collected before anything is drawn, because the title's room depends on what
  // the legend and the chooser need.
  ChartHeaderWidths in;
  in.row = ImGui::GetContentRegionAvail().x;
  float title_h, legend_h;
  {
    FontScope f(FontFamily::Bold, 16);
    title_h = ImGui::GetTextLineHeight();
    in.title = text_width(c.title);
    in.title_least = least_heading_width(c.title);
  }
  {
    FontScope f(FontFamily::Proportional, 12.5f);
    legend_h = ImGui::GetTextLineHeight();
    for (std::size_t i = 0; i < legend.size(); ++i)
      in.legend += (i > 0 ? kChartLegendGap : 0) + kLegendSwatch + 5 + text_width(chart_series_name(legend[i]));
  }
  in.chooser = kind_count >= 2 ? kChartChooserWidth : 0;
  const ChartHeaderRow row = chart_header_row(in);
  // The row is as high as its tallest part. With a title 16 high and a chooser 22 high, the row is
  // 22 and the title starts 3 below its top.
  const float row_h = std::max(title_h, kind_count >= 2 ? ImGui::GetFrameHeight() : 0.0f);

  centre_in_row(row_top, row_h, title_h);
  label_elided(c.title, row.title_w, FontFamily::Bold, 16);
  if (!legend.empty() && !row.legend_below) {
    // SameLine brings the cursor back to the row; its horizontal position is then replaced by the
    // one chart_header_row worked out.
    ImGui::SameLine(0, 0);
    ImGui::SetCursorPosX(left + row.legend_x);
    chart_legend_ui(legend, row_top, row_h, legend_h);
  }
  if (kind_count >= 2) {
    ImGui::SameLine(0, 0);
    ImGui::SetCursorPosX(left + row.chooser_x);
    centre_in_row(row_top, row_h, ImGui::GetFrameHeight());
    ImGui::SetNextItemWidth(kChartChooserWidth);
    std::string shown(chart_kind_label(kind, single));
    layout_next_combo("##chart_kind_cb");
    if (ImGui::BeginCombo("##chart_kind_cb", shown.c_str())) {
      for (unsigned k : chart_kind_choices(kind_count, single)) {
        std::string text(chart_kind_label(k, single));
        ImGui::PushID(static_cast<int>(k));
        // `kind` changes while the list is being drawn, so entries after the clicked one are
        // already compared with the new choice. The plot, drawn later, uses it too.
        if (ImGui::Selectable(text.c_str(), k == kind)) kind = k;
        layout_item("select", text);
        ImGui::PopID();
      }
      ImGui::EndCombo();
    }
  }
  // A legend that did not fit comes last: only after the chooser is the cursor below the whole
  // row. Drawn earlier, it would pull the chooser's SameLine down to its own line.
  if (!legend.empty() && row.legend_below) {
    ImGui::SetCursorPosX(left);
    const float line_top = ImGui::GetCursorPosY();
    chart_legend_ui(legend, line_top, std::max(legend_h, kLegendSwatch), legend_h);
  }
}

// Text on the draw list (never a format string), with the wide-symbol mapping.
void draw_text(ImDrawList* dl, ImVec2 at, ImU32 color, const std::string& mapped) {
  // The font and size are the current ones, so the caller's FontScope must still be alive here.
  // The explicit end pointer draws the string by its length.
  dl->AddText(ImGui::GetFont(), ImGui::GetFontSize(), at, color, mapped.c_str(), mapped.c_str() + mapped.size());
}

// An axis text ready to draw: its width in pixels, in the font current when it was measured, and
// its position in the axis's own units, not on the screen.
struct PlacedText {
  std::string text;  // mapped for drawing
  float width = 0;
  double position = 0;
};

std::vector<PlacedText> measure(const std::vector<ChartAxisText>& texts) {
  std::vector<PlacedText> out;
  out.reserve(texts.size());
  for (const auto& t : texts) {
    std::string m = ui_text(t.text);
    // The width is taken before the string is moved into the result, as `m` must not be read after
    // that.
    float w = ImGui::CalcTextSize(m.c_str(), m.c_str() + m.size()).x;
    out.push_back({std::move(m), w, t.position});
  }
  return out;
}

float widest_label(const std::vector<std::string>& labels) {
  float w = 0;
  for (const auto& l : labels) {
    std::string m = ui_text(l);
    w = std::max(w, ImGui::CalcTextSize(m.c_str(), m.c_str() + m.size()).x);
  }
  return w;
}

// Texts of an axis that runs left to right under the plot, centred on their marks, the
// ones that would run into their neighbour left out.
void draw_bottom_texts(ImDrawList* dl, const ChartFrame& f, const ChartRect& widget,
                       const std::vector<PlacedText>& texts, bool along_category, float y) {
  // Both lists get one entry per text, even for those left out later, because the indices from
  // chart_spaced_texts are used on `xs` and `texts` alike.
  std::vector<ChartSpan> spans;
  std::vector<float> xs;
  for (const auto& t : texts) {
    ChartPoint p = along_category ? chart_to_screen(f, t.position, f.bounds.value.lo)
                                  : chart_to_screen(f, f.bounds.category.lo, t.position);
    // Texts near the ends are pushed back inside the widget: in one from 0 to 260, a text 40 wide
    // on a mark at 250 starts at 220 instead of 230. The inner max covers a text wider than the
    // widget, where the upper limit would fall below the lower one and std::clamp would be
    // undefined.
    float x = std::clamp(p.x - t.width * 0.5f, widget.x0, std::max(widget.x0, widget.x1 - t.width));
    xs.push_back(x);
    spans.push_back({x, x + t.width});
  }
  for (std::size_t i : chart_spaced_texts(spans, 8)) draw_text(dl, ImVec2(xs[i], y), kAxisText, texts[i].text);
}

// Texts of the axis on the left, right-aligned against the plot and centred on their marks.
void draw_left_texts(ImDrawList* dl, const ChartFrame& f, const std::vector<PlacedText>& texts, bool along_category,
                     float text_h) {
  float right = f.area.x0 - kChartAxisGap;
  // Larger than any screen position, so the first text is not skipped.
  float last_top = 1e30f;
  for (const auto& t : texts) {
    ChartPoint p = along_category ? chart_to_screen(f, t.position, f.bounds.value.lo)
                                  : chart_to_screen(f, f.bounds.category.lo, t.position);
    float top = std::clamp(p.y - text_h * 0.5f, f.area.y0 - kChartTopMargin, f.area.y1 - text_h * 0.5f);
    // With texts 12 high and the last one at 100, a top of 88 just fits and 90 is skipped. A
    // skipped text leaves `last_top` alone, so the next is compared with the last one drawn.
    if (top + text_h > last_top) continue;  // marks go upwards: keep clear of the one below
    last_top = top;
    draw_text(dl, ImVec2(right - t.width, top), kAxisText, t.text);
  }
}

void draw_series(ImDrawList* dl, const ChartFrame& f, const Chart& c, unsigned kind, bool single) {
  // Bars are drawn before the lines, so lines and markers stay visible on top of them.
  for (const ChartBar& b : chart_bars(c, kind, single)) {
    ChartRect r = chart_bar_rect(f, b);
    dl->AddRectFilled(ImVec2(r.x0, r.y0), ImVec2(r.x1, r.y1), color32(b.series));
    // For the interface tests: a bar by its category and its series.
    const auto category = static_cast<std::size_t>(std::lround(b.position));
    // A negative position turns into a huge index in the cast, so this one comparison keeps out
    // both ends.
    if (layout_recording() && category < c.labels.size())
      layout_rect("bar", c.labels[category] + "##" + std::string(chart_series_name(b.series)), r.x0, r.y0, r.x1, r.y1);
  }
  std::vector<ImVec2> run;
  for (const ChartLine& line : chart_lines(c, kind, single)) {
    ImU32 col = color32(line.series);
    // Draws the points gathered so far and empties the buffer for the next stretch. A line needs
    // two points, so a lone one shows only as a marker: the values 3, NaN, 5, 6 give a dot at 0
    // and a line from 2 to 3.
    auto flush = [&] {
      if (run.size() >= 2)
        dl->AddPolyline(run.data(), static_cast<int>(run.size()), col, ImDrawFlags_None, kChartLineWidth);
      for (const ImVec2& p : run) dl->AddCircleFilled(p, kChartMarkerRadius, col, 16);
      run.clear();
    };
    for (std::size_t i = 0; i < line.values.size(); ++i) {
      // A value that is not finite breaks the line instead of being bridged. The index still
      // counts it, so later points keep their own category.
      if (!std::isfinite(line.values[i])) {
        flush();
        continue;
      }
      run.push_back(vec(chart_to_screen(f, static_cast<double>(i), line.values[i])));
    }
    // The last stretch has no gap after it to end it; without this call a series with no gaps
    // would not be drawn at all.
    flush();
  }
}

void chart_tooltip_row(const ChartTooltipRow& row, ImVec2 at, float text_h) {
  ImDrawList* dl = ImGui::GetWindowDrawList();
  if (row.swatch) {
    float y = at.y + (text_h - kTipSwatch) * 0.5f;
    dl->AddRectFilled(ImVec2(at.x, y), ImVec2(at.x + kTipSwatch, y + kTipSwatch), color32(*row.swatch),
                      kSwatchRounding);
    // `at` is a copy, so the shift moves only this row's name. Rows without a swatch start their
    // name at the left edge.
    at.x += kTipSwatch + ImGui::GetStyle().ItemInnerSpacing.x;
  }
  std::string name = ui_text(row.name);
  draw_text(dl, at, ImGui::GetColorU32(ImGuiCol_Text), name);
}

// The grid of two-series figures: names on the left, values right-aligned on the right,
// 14 between the columns and 3 between the rows.
void chart_tooltip_body(const std::vector<ChartTooltipRow>& rows) {
  const float col_gap = 14, row_gap = 3;
  float text_h = ImGui::GetTextLineHeight();
  float swatch_room = kTipSwatch + ImGui::GetStyle().ItemInnerSpacing.x;
  float name_w = 0, value_w = 0;
  for (const auto& r : rows) {
    std::string name = ui_text(r.name);
    // The swatch counts towards the name column only in rows that have one.
    name_w = std::max(name_w, (r.swatch ? swatch_room : 0) + ImGui::CalcTextSize(name.c_str()).x);
    value_w = std::max(value_w, ImGui::CalcTextSize(r.value.c_str()).x);
  }
  ImVec2 origin = ImGui::GetCursorScreenPos();
  // There is no gap after the last row: two rows of 14 take 2 * 17 - 3 = 31. Without the test for
  // no rows the height would be -3.
  float height = rows.empty() ? 0 : static_cast<float>(rows.size()) * (text_h + row_gap) - row_gap;
  // One item reserves the whole grid, since the tooltip window sizes itself by its items and not
  // by what is painted on the draw list.
  ImGui::Dummy(ImVec2(name_w + col_gap + value_w, height));
  ImDrawList* dl = ImGui::GetWindowDrawList();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    float y = origin.y + static_cast<float>(i) * (text_h + row_gap);
    chart_tooltip_row(rows[i], ImVec2(origin.x, y), text_h);
    float w = ImGui::CalcTextSize(rows[i].value.c_str()).x;
    draw_text(dl, ImVec2(origin.x + name_w + col_gap + value_w - w, y), ImGui::GetColorU32(ImGuiCol_Text),
              rows[i].value);
  }
}

void show_chart_tooltip(const ChartTooltip& tip) {
  ImGui::BeginTooltip();
  // With no vertical spacing between items, the Dummy of 2 below is the whole gap between the
  // title and the body.
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 0));
  bold_text(tip.title, 14);
  ImGui::Dummy(ImVec2(0, 2));
  if (tip.rows.empty())
    label_styled(tip.line, FontFamily::Proportional, 13.5f);
  else
    chart_tooltip_body(tip.rows);
  ImGui::PopStyleVar();
  ImGui::EndTooltip();
}

// The plot: frame, value grid, bars or lines, axis texts; then the tooltip while hovered.
void draw_report_chart(const Chart& c, unsigned kind, bool single) {
  std::size_t n = c.labels.size();
  float height = chart_plot_height(c.horizontal, n);
  ImVec2 pos = ImGui::GetCursorScreenPos();
  // In an area narrower than 260 the plot keeps that width and runs past the area's edge.
  float width = std::max(ImGui::GetContentRegionAvail().x, 260.0f);
  ImGui::Dummy(ImVec2(width, height));
  // The room is already taken, so a chart scrolled out of view keeps the page's height and skips
  // the measuring and drawing.
  if (!ImGui::IsItemVisible()) return;
  bool hovered = ImGui::IsItemHovered();
  ChartRect widget{pos.x, pos.y, pos.x + width, pos.y + height};

  std::optional<std::size_t> hovered_category;
  {
    FontScope axis_font(FontFamily::Proportional, kAxisTextSize);
    float text_h = ImGui::GetTextLineHeight();
    float bottom = text_h + 2 * kChartAxisGap;
    ChartFrame f;
    f.horizontal = c.horizontal;
    f.bounds = chart_bounds(c, kind, single);
    auto span = [](ChartRange r) { return r.hi - r.lo; };
    std::vector<PlacedText> value_texts, category_texts;
    // The directions are measured in opposite order, because the axis on the left fixes the plot's
    // area and the other axis needs that area for its scale. Upright charts measure the values
    // first, with a scale taken from the height alone: 200 pixels for the range 0 to 50 make 4 per
    // unit.
    if (!c.horizontal) {
      // The value axis runs up the left side; its texts decide how much room it takes.
      double value_ppu = (height - kChartTopMargin - bottom) / span(f.bounds.value);
      value_texts = measure(chart_value_texts(default_marks(f.bounds.value, value_ppu, text_h + 12)));
      float left = 0;
      for (const auto& t : value_texts) left = std::max(left, t.width);
      f.area = chart_plot_area(widget, left + 2 * kChartAxisGap, bottom);
      double cat_ppu = chart_category_scale(f);
      category_texts = measure(
          chart_category_texts(c.labels, grid_steps(f.bounds.category, cat_ppu, widest_label(c.labels) + 8), false));
    } else {
      f.area = chart_plot_area(widget, chart_category_axis_width(widest_label(c.labels), width), bottom);
      category_texts = measure(
          chart_category_texts(c.labels, default_marks(f.bounds.category, chart_category_scale(f), text_h + 2), true));
      // The upper bound's label stands in for the widest one when the marks are spaced. A label 40
      // wide asks for 64 per mark, and one of 30 for the minimum of 56.
      std::string widest = count_axis_label(std::floor(f.bounds.value.hi));
      float room = std::max(ImGui::CalcTextSize(widest.c_str()).x + 24, 56.0f);
      value_texts = measure(chart_value_texts(default_marks(f.bounds.value, chart_value_scale(f), room)));
    }

    ImDrawList* dl = ImGui::GetWindowDrawList();
    ImVec2 a0(f.area.x0, f.area.y0), a1(f.area.x1, f.area.y1);
    dl->AddRectFilled(a0, a1, kPlotFill);
    // Grid lines along the value axis only.
    for (const auto& t : value_texts) {
      // Rounding puts all the lines at the same place within a pixel, so they look equally sharp:
      // 10.3 and 20.6 become 10.5 and 21.5.
      ChartPoint p = chart_to_screen(f, f.bounds.category.lo, t.position);
      if (c.horizontal)
        dl->AddLine(ImVec2(std::round(p.x) + 0.5f, a0.y), ImVec2(std::round(p.x) + 0.5f, a1.y), kGridLine);
      else
        dl->AddLine(ImVec2(a0.x, std::round(p.y) + 0.5f), ImVec2(a1.x, std::round(p.y) + 0.5f), kGridLine);
    }
    // Series are cut at the plot's edge, and `true` keeps the window's own clipping in force as
    // well. The clip has to end before the axis texts, which lie outside the plot.
    dl->PushClipRect(a0, a1, true);
    draw_series(dl, f, c, kind, single);
    dl->PopClipRect();
    // The border follows the series so that bars touching the edge do not cover it.
    dl->AddRect(a0, a1, kPlotBorder);

    float under = f.area.y1 + kChartAxisGap;
    if (c.horizontal) {
      // Category names may be wider than the room the axis was given. Being right-aligned, they
      // lose their beginning at the widget's left edge and do not spill over what is beside it.
      dl->PushClipRect(ImVec2(widget.x0, widget.y0), ImVec2(f.area.x0, widget.y1), true);
      draw_left_texts(dl, f, category_texts, true, text_h);
      dl->PopClipRect();
      draw_bottom_texts(dl, f, widget, value_texts, false, under);
    } else {
      draw_left_texts(dl, f, value_texts, false, text_h);
      draw_bottom_texts(dl, f, widget, category_texts, true, under);
    }

    ImVec2 mouse = ImGui::GetIO().MousePos;
    // Only the plot itself brings up the tooltip; the pointer over the axis texts is inside the
    // item but outside `area`.
    if (hovered && f.area.contains({mouse.x, mouse.y}))
      hovered_category = chart_tooltip_index(chart_to_plot(f, {mouse.x, mouse.y}).category, n, c.horizontal);
  }
  // The tooltip in its own fonts, outside the axis texts' one.
  if (hovered_category) show_chart_tooltip(chart_tooltip(c, *hovered_category, single));
}

}  // namespace

void draw_chart(const Chart& c) {
  // A chart without categories draws nothing, not even its title, and leaves the remembered kind
  // as it was.
  if (c.labels.empty()) return;
  bool single = chart_is_single(c);
  unsigned count = chart_kind_count(single, c.horizontal);
  unsigned kind = kind_memory().kind_of(c, start_kind());

  // Own id scope: a table of the same id on the page keeps its own state.
  ImGui::PushID("chart");
  ImGui::PushID(c.id.data(), c.id.data() + c.id.size());
  chart_controls_ui(c, single, kind, count);
  kind_memory().keep(c, kind);
  draw_report_chart(c, kind, single);
  ImGui::PopID();
  ImGui::PopID();
}
