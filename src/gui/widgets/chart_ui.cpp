#include "gui/widgets/chart_ui.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "gui/widgets/style.h"
#include "gui/widgets/widgets.h"

void draw_chart(const Chart& c) {
  bold_text(c.title, 15);
  bool two = !c.single && !c.unanswered.empty();
  std::size_t n = c.labels.size();
  double max_v = 0;
  for (std::size_t i = 0; i < n; ++i) {
    double a = i < c.answered.size() ? c.answered[i] : 0;
    double u = two && i < c.unanswered.size() ? c.unanswered[i] : 0;
    if (std::isfinite(a + u)) max_v = std::max(max_v, a + u);
  }
  if (max_v <= 0) max_v = 1;
  ImDrawList* dl = ImGui::GetWindowDrawList();
  ImU32 ans_col = rgb32(42, 120, 214), un_col = rgb32(232, 132, 94);
  float width = std::min(ImGui::GetContentRegionAvail().x, 900.0f);
  ImVec2 origin = ImGui::GetCursorScreenPos();
  if (c.horizontal) {
    float row = 20, label_w = 200;
    float bar_w = width - label_w - 10;
    for (std::size_t i = 0; i < n; ++i) {
      float y = origin.y + static_cast<float>(i) * row;
      std::string text = ui_text(c.labels[i]);
      dl->AddText(ImVec2(origin.x, y + 2), ImGui::GetColorU32(ImGuiCol_Text), text.c_str());
      double a = i < c.answered.size() ? c.answered[i] : 0;
      double u = two && i < c.unanswered.size() ? c.unanswered[i] : 0;
      float x0 = origin.x + label_w;
      float xa = x0 + static_cast<float>(a / max_v) * bar_w;
      float xu = xa + static_cast<float>(u / max_v) * bar_w;
      dl->AddRectFilled(ImVec2(x0, y + 3), ImVec2(xa, y + row - 3), ans_col);
      if (two) dl->AddRectFilled(ImVec2(xa, y + 3), ImVec2(xu, y + row - 3), un_col);
    }
    ImGui::Dummy(ImVec2(width, row * static_cast<float>(n)));
    return;
  }
  float height = 200, label_h = 18;
  float slot = width / static_cast<float>(std::max<std::size_t>(n, 1));
  float base = origin.y + height;
  dl->AddLine(ImVec2(origin.x, base), ImVec2(origin.x + width, base), rgb32(200, 200, 200));
  for (std::size_t i = 0; i < n; ++i) {
    double a = i < c.answered.size() ? c.answered[i] : 0;
    double u = two && i < c.unanswered.size() ? c.unanswered[i] : 0;
    float x = origin.x + slot * static_cast<float>(i);
    float ya = base - static_cast<float>(a / max_v) * (height - 10);
    float yu = ya - static_cast<float>(u / max_v) * (height - 10);
    dl->AddRectFilled(ImVec2(x + slot * 0.15f, ya), ImVec2(x + slot * 0.85f, base), ans_col);
    if (two) dl->AddRectFilled(ImVec2(x + slot * 0.15f, yu), ImVec2(x + slot * 0.85f, ya), un_col);
    std::string text = ui_text(c.labels[i]);
    float tw = ImGui::CalcTextSize(text.c_str()).x;
    if (tw < slot * 1.8f || i % 2 == 0)
      dl->AddText(ImVec2(x + (slot - tw) * 0.5f, base + 2), ImGui::GetColorU32(ImGuiCol_Text), text.c_str());
  }
  ImGui::Dummy(ImVec2(width, height + label_h));
}
