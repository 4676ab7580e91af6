// A report table on screen: title, a grid with clickable headers, the rows and the
// totals row; heat-map cells shaded on the blue ramp; numbers to the right; link cells.
// Call lists scroll inside their own 560-point area and lay out only the rows in view.
// Widths, levels, alignment and colours come from model/table_layout.h.
#include "gui/widgets/table_ui.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <string>

#include "gui/widgets/layout_ui.h"
#include "gui/widgets/style.h"
#include "gui/widgets/widgets.h"
#include "model/table_layout.h"

namespace {

ImVec4 tone_color(TextTone tone) {
  switch (tone) {
    case TextTone::Black: return to_vec4(palette::black);
    case TextTone::White: return colors::white;
    case TextTone::Secondary: return colors::secondary;
    case TextTone::Bad: return colors::error;
    case TextTone::Good: return colors::success;
    case TextTone::Normal: break;
  }
  return ImGui::GetStyle().Colors[ImGuiCol_Text];
}

// The current cell's rectangle in the record the interface tests read.
void record_cell(const Table& t, int row, std::size_t col, std::string_view text, bool link, float row_h) {
  if (!layout_recording()) return;
  const ImGuiTable* table = ImGui::GetCurrentTable();
  const ImGuiTableColumn& column = table->Columns[table->CurrentColumn];
  const std::string_view head = col < t.headers.size() ? std::string_view(t.headers[col]) : std::string_view();
  layout_cell(t.id, row, static_cast<int>(col), head, text, link, column.MinX, table->RowPosY1, column.MaxX,
              table->RowPosY1 + row_h);
}

void header_cell(const Table& t, std::size_t col, TableEvent& ev) {
  record_cell(t, -1, col, header_text(t, col), true, kHeaderRowHeight);
  FontScope f(FontFamily::Bold, 12.5f);
  ImGui::PushStyleColor(ImGuiCol_Text, colors::subtitle);
  // The header row has a scope of its own: a header never shares its id with a cell.
  ImGui::PushID("head");
  ImGui::PushID(static_cast<int>(col));
  if (selectable_text(header_text(t, col), false)) ev.header = col;
  ImGui::PopID();
  ImGui::PopID();
  ImGui::PopStyleColor();
  tooltip(kHeaderHover);
}

void body_cell(const Table& t, int row, const Cell& c, std::size_t col, float row_h, bool totals, double heat_max,
               TableEvent& ev) {
  record_cell(t, row, col, c.text, c.link.has_value(), row_h);
  const CellLook look = cell_look(c, heat_max, totals);
  FontScope f(look.bold ? FontFamily::Bold : FontFamily::Proportional, 13.5f);
  if (look.heat_level > 0) {
    // The cell's rectangle, 1 point inside, under the text.
    ImGuiTable* table = ImGui::GetCurrentTable();
    const ImGuiTableColumn& column = table->Columns[table->CurrentColumn];
    Rgb fill = heat_color(look.heat_level);
    ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(column.MinX + 1, table->RowPosY1 + 1),
                                              ImVec2(column.MaxX - 1, table->RowPosY1 + row_h - 1),
                                              to_u32(fill), 2.0f);
  }
  const std::string text = ui_text(c.text);
  const float line = ImGui::GetTextLineHeight();
  const float pad_y = ImGui::GetStyle().CellPadding.y;
  ImGui::SetCursorPosY(ImGui::GetCursorPosY() + std::max(0.0f, (row_h - 2 * pad_y - line) * 0.5f));
  const ImVec4 color = tone_color(look.tone);
  if (c.link) {
    ImGui::PushStyleColor(ImGuiCol_Text, look.tone == TextTone::Normal ? colors::info : color);
    ImGui::PushID(static_cast<int>(col));
    if (selectable_text(c.text, false)) ev.link = *c.link;
    ImGui::PopID();
    ImGui::PopStyleColor();
    hover_hand(link_hover_text(*c.link));
    return;
  }
  const CellAlign align = cell_alignment(c, col);
  if (align != CellAlign::Left) {
    float avail = ImGui::GetContentRegionAvail().x;
    float w = ImGui::CalcTextSize(text.data(), text.data() + text.size()).x;
    float shift = std::max(0.0f, avail - w);
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (align == CellAlign::Center ? shift * 0.5f : shift));
  }
  ImGui::PushStyleColor(ImGuiCol_Text, color);
  ImGui::TextUnformatted(text.data(), text.data() + text.size());
  ImGui::PopStyleColor();
}

// `index`: the row's place among the rows shown (the totals row comes after them).
void body_row(const Table& t, int index, const Row& row, std::size_t cols, bool totals, double heat_max,
              TableEvent& ev) {
  const float h = totals ? kTotalsRowHeight : kRowHeight;
  ImGui::TableNextRow(ImGuiTableRowFlags_None, h);
  layout_table_row(index);
  // Each row its own scope and each cell its column's within it: one id per link cell.
  ImGui::PushID(index);
  for (std::size_t i = 0; i < cols && i < row.size(); ++i) {
    ImGui::TableSetColumnIndex(static_cast<int>(i));
    body_cell(t, index, row[i], i, h, totals, heat_max, ev);
  }
  ImGui::PopID();
}

float demo_list_scroll = 0.0f;
}  // namespace

void set_demo_list_scroll(float y) { demo_list_scroll = y; }

TableEvent show_table(const Table& t, bool hide_title) {
  TableEvent ev;
  ImGui::Dummy(ImVec2(0, 8 - ImGui::GetStyle().ItemSpacing.y));
  if (!hide_title && !t.title.empty()) bold_text(t.title, 15);
  const std::size_t shown = shown_row_count(t);
  if (shown == 0) {
    label_colored(kNoData, colors::secondary);
    return ev;
  }
  const std::size_t cols = t.headers.size();
  if (cols == 0) return ev;
  const double heat_max = heat_maximum(t);
  // Report tables come with their widths worked out; other tables are small and measured here.
  std::vector<float> measured;
  if (t.widths.size() != cols) measured = column_widths(t);
  const std::vector<float>& widths = t.widths.size() == cols ? t.widths : measured;

  const ImGuiStyle& st = ImGui::GetStyle();
  float total_w = 0;
  for (float w : widths) total_w += w + st.CellPadding.x * 2 + 1;
  const float avail = ImGui::GetContentRegionAvail().x;
  const bool scroll_x = total_w > avail;
  const float bar = scroll_x ? st.ScrollbarSize : 0.0f;

  ImGuiTableFlags flags = ImGuiTableFlags_Borders | ImGuiTableFlags_SizingFixedFit | ImGuiTableFlags_NoHostExtendX;
  if (!t.heat) flags |= ImGuiTableFlags_RowBg;
  ImVec2 outer(0, 0);
  if (t.call_list) {
    flags |= ImGuiTableFlags_ScrollY;
    outer = ImVec2(scroll_x ? avail : 0, call_list_height(shown, ImGui::GetCurrentWindow()->InnerRect.GetHeight()) + bar + 2);
  }
  if (scroll_x) {
    // Too wide for the page: the grid scrolls sideways, at its full height unless a call list.
    flags |= ImGuiTableFlags_ScrollX;
    if (!t.call_list) {
      float body = kRowHeight * static_cast<float>(shown) + (t.totals ? kTotalsRowHeight : 0.0f);
      outer = ImVec2(avail, kHeaderRowHeight + body + bar + 4);
    }
  }
  ImGui::PushID(t.id.data(), t.id.data() + t.id.size());
  // A sideways-scrolling grid needs its height given: the one it had last frame once known.
  ImGuiStorage* store = ImGui::GetStateStorage();
  const ImGuiID height_key = ImGui::GetID("full_height");
  if (scroll_x && !t.call_list) outer.y = store->GetFloat(height_key, outer.y);
  if (ImGui::BeginTable("hs", static_cast<int>(cols), flags, outer)) {
    ImGuiTable* grid = ImGui::GetCurrentTable();
    layout_name_table(t.id, 1);
    for (std::size_t i = 0; i < cols; ++i)
      ImGui::TableSetupColumn(("##c" + std::to_string(i)).c_str(), ImGuiTableColumnFlags_WidthFixed, widths[i]);
    if (t.call_list || scroll_x) ImGui::TableSetupScrollFreeze(scroll_x ? 1 : 0, 1);
    ImGui::TableNextRow(ImGuiTableRowFlags_Headers, kHeaderRowHeight);
    layout_table_row(-1);
    for (std::size_t i = 0; i < cols; ++i) {
      ImGui::TableSetColumnIndex(static_cast<int>(i));
      header_cell(t, i, ev);
    }
    if (t.call_list) {
      if (demo_list_scroll > 0) ImGui::SetScrollY(demo_list_scroll);
      // Only the rows in view are laid out.
      ImGuiListClipper clipper;
      clipper.Begin(static_cast<int>(shown));
      while (clipper.Step())
        for (int r = clipper.DisplayStart; r < clipper.DisplayEnd; ++r)
          body_row(t, r, shown_row(t, static_cast<std::size_t>(r)), cols, false, heat_max, ev);
    } else {
      int index = 0;
      for_each_shown_row(t, [&](const Row& row) { body_row(t, index++, row, cols, false, heat_max, ev); });
      if (t.totals) body_row(t, index, *t.totals, cols, true, heat_max, ev);
    }
    ImGui::EndTable();
    // For the interface tests: a call list's scroll bar, which its own child window draws.
    if (t.call_list && grid->InnerWindow->ScrollbarY) {
      const ImRect bar_rect = ImGui::GetWindowScrollbarRect(grid->InnerWindow, ImGuiAxis_Y);
      layout_rect("scrollbar", t.id, bar_rect.Min.x, bar_rect.Min.y, bar_rect.Max.x, bar_rect.Max.y);
    }
    if (scroll_x && !t.call_list) keep_size_for_next_frame(store, height_key, grid->RowPosY2 - grid->OuterRect.Min.y + bar);
  }
  ImGui::PopID();
  if (ev.link) ev.header.reset();  // a link wins over a header in the same frame
  return ev;
}
