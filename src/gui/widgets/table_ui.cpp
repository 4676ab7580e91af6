// A report table on screen: title, a grid with clickable headers, the rows and the
// totals row; heat-map cells shaded on the blue ramp; numbers to the right; link cells.
#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "model/format.h"
#include "gui/widgets/table_ui.h"
#include "gui/widgets/style.h"
#include "gui/widgets/widgets.h"

namespace {

const ImU32 kRamp[13] = {rgb32(244, 248, 253), rgb32(205, 226, 251), rgb32(183, 211, 246), rgb32(158, 197, 244),
                         rgb32(134, 182, 239), rgb32(109, 167, 236), rgb32(85, 152, 231),  rgb32(57, 135, 229),
                         rgb32(42, 120, 214),  rgb32(37, 106, 191),  rgb32(28, 92, 171),   rgb32(24, 79, 149),
                         rgb32(16, 66, 129)};

std::size_t char_count(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

std::size_t measure_column_chars(const Table& t, std::size_t col, std::size_t start) {
  std::size_t m = start;
  for (const auto& row : t.rows)
    if (col < row.size()) m = std::max(m, char_count(row[col].text));
  if (t.totals && col < t.totals->size()) m = std::max(m, char_count((*t.totals)[col].text));
  return m;
}

bool numeric_kind(CellKind k) { return k == CellKind::Count || k == CellKind::Duration || k == CellKind::Percent; }

void cell_text(const Cell& c, std::size_t col, bool totals, double heat_max, std::optional<std::string>& link_click) {
  FontScope f(totals ? FontFamily::Bold : FontFamily::Proportional, 13.5f);
  ImVec4 color = ImGui::GetStyle().Colors[ImGuiCol_Text];
  bool heat = c.kind == CellKind::Heat;
  if (heat) {
    if (c.value > 0 && !std::isnan(c.value)) {
      int level = std::min(12, static_cast<int>(std::floor(11.0 * c.value / std::max(heat_max, 1.0))) + 1);
      ImVec2 a = ImGui::GetCursorScreenPos();
      float w = ImGui::GetContentRegionAvail().x;
      float h = ImGui::GetTextLineHeight() + 4;
      ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(a.x - 3, a.y - 2), ImVec2(a.x + w + 3, a.y + h - 2),
                                                kRamp[level], 2.0f);
      color = level >= 7 ? colors::white : rgb(0, 0, 0);
    } else {
      color = colors::secondary;
    }
  }
  if (c.good)
    color = colors::success;
  else if (c.bad)
    color = colors::error;
  std::string text = ui_text(c.text);
  float avail = ImGui::GetContentRegionAvail().x;
  float tw = ImGui::CalcTextSize(text.c_str()).x;
  if (c.link) {
    ImGui::PushStyleColor(ImGuiCol_Text, colors::info);
    ImGui::PushID(&c);
    if (ImGui::Selectable(text.c_str(), false, ImGuiSelectableFlags_None, ImVec2(tw, 0))) link_click = *c.link;
    ImGui::PopID();
    ImGui::PopStyleColor();
    hover_hand(c.link->rfind("rec:", 0) == 0 ? "Ακρόαση / αποθήκευση ηχογράφησης" : "Λεπτομέρειες κλήσης");
    return;
  }
  if (col > 0 && (heat || c.text == "·"))
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(0.0f, (avail - tw) * 0.5f));
  else if (col > 0 && numeric_kind(c.kind))
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(0.0f, avail - tw));
  ImGui::PushStyleColor(ImGuiCol_Text, color);
  ImGui::TextUnformatted(text.c_str());
  ImGui::PopStyleColor();
}

}  // namespace

TableEvent show_table(const Table& t, bool hide_title) {
  TableEvent ev;
  ImGui::Dummy(ImVec2(0, 8 - ImGui::GetStyle().ItemSpacing.y));
  if (!hide_title && !t.title.empty()) bold_text(t.title, 15);
  if (t.rows.empty()) {
    label_colored("Δεν υπάρχουν δεδομένα για την περίοδο.", colors::secondary);
    return ev;
  }
  double heat_max = 0;
  if (t.heat)
    for (const auto& row : t.rows)
      for (const auto& c : row)
        if (c.kind == CellKind::Heat && !std::isnan(c.value)) heat_max = std::max(heat_max, c.value);

  std::size_t cols = t.headers.size();
  if (cols == 0) return ev;
  std::vector<float> widths(cols);
  float total_w = 0;
  for (std::size_t i = 0; i < cols; ++i) {
    if (i == 0) {
      widths[i] = t.first_col_width;
    } else {
      std::size_t m = measure_column_chars(t, i, 0);
      std::size_t h = char_count(t.headers[i]) * 9 / 10;
      float w = static_cast<float>(std::max(m, h)) * 8.2f + 18.0f;
      widths[i] = std::max(w, t.heat ? 40.0f : 58.0f);
    }
    total_w += widths[i] + ImGui::GetStyle().CellPadding.x * 2;
  }
  ImGuiTableFlags flags = ImGuiTableFlags_Borders | ImGuiTableFlags_SizingFixedFit | ImGuiTableFlags_NoHostExtendX;
  if (!t.heat) flags |= ImGuiTableFlags_RowBg;
  float avail = ImGui::GetContentRegionAvail().x;
  bool scroll_x = total_w > avail;
  float body_h = 22.0f * static_cast<float>(t.rows.size()) + (t.totals && !t.call_list ? 24.0f : 0.0f);
  float full_h = 26 + body_h + 4 + (scroll_x ? ImGui::GetStyle().ScrollbarSize : 0.0f);
  ImVec2 outer(0, 0);
  if (t.call_list) {
    // A call list scrolls inside itself, at most 560 high.
    flags |= ImGuiTableFlags_ScrollY;
    outer = ImVec2(0, std::max(200.0f, std::min(560.0f, full_h)));
  }
  if (scroll_x) {
    // Too wide for the page: the table scrolls sideways at its own full height.
    flags |= ImGuiTableFlags_ScrollX;
    outer = ImVec2(avail, t.call_list ? outer.y : full_h);
  }
  ImGui::PushID(t.id.c_str());
  if (ImGui::BeginTable("grid", static_cast<int>(cols), flags, outer)) {
    for (std::size_t i = 0; i < cols; ++i)
      ImGui::TableSetupColumn(("##c" + std::to_string(i)).c_str(), ImGuiTableColumnFlags_WidthFixed, widths[i]);
    if (t.call_list || scroll_x) ImGui::TableSetupScrollFreeze(1, 1);
    ImGui::TableNextRow(ImGuiTableRowFlags_Headers, 26);
    for (std::size_t i = 0; i < cols; ++i) {
      ImGui::TableSetColumnIndex(static_cast<int>(i));
      std::string h = t.headers[i];
      if (t.sort && t.sort->column == i) h += t.sort->ascending ? " ▲" : " ▼";
      FontScope f(FontFamily::Bold, 12.5f);
      ImGui::PushStyleColor(ImGuiCol_Text, colors::subtitle);
      ImGui::PushID(static_cast<int>(i));
      if (ImGui::Selectable(ui_text(h).c_str(), false)) ev.header = i;
      ImGui::PopID();
      ImGui::PopStyleColor();
      if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", "Ταξινόμηση");
    }
    auto draw_row = [&](const Row& row, bool totals) {
      ImGui::TableNextRow(ImGuiTableRowFlags_None, totals ? 24 : 22);
      for (std::size_t i = 0; i < cols && i < row.size(); ++i) {
        ImGui::TableSetColumnIndex(static_cast<int>(i));
        cell_text(row[i], i, totals, heat_max, ev.link);
      }
    };
    if (t.call_list) {
      ImGuiListClipper clipper;
      clipper.Begin(static_cast<int>(t.rows.size()), 22);
      while (clipper.Step())
        for (int r = clipper.DisplayStart; r < clipper.DisplayEnd; ++r) draw_row(t.rows[static_cast<std::size_t>(r)], false);
    } else {
      for (const auto& row : t.rows) draw_row(row, false);
      if (t.totals) draw_row(*t.totals, true);
    }
    ImGui::EndTable();
  }
  ImGui::PopID();
  if (ev.link) ev.header.reset();
  return ev;
}
