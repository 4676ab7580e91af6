#include "gui/widgets/style.h"

void apply_app_style() {
  ImGui::StyleColorsLight();
  ImGuiStyle& s = ImGui::GetStyle();
  s.ItemSpacing = ImVec2(8, 6);
  s.FramePadding = ImVec2(10, 4);
  s.WindowRounding = 6;
  s.FrameRounding = 3;
  s.GrabRounding = 3;
  s.ScrollbarRounding = 6;
  s.WindowBorderSize = 1;
  s.FrameBorderSize = 1;
  s.Colors[ImGuiCol_WindowBg] = rgb(248, 248, 248);
  s.Colors[ImGuiCol_Border] = rgb(190, 190, 190);
  s.Colors[ImGuiCol_FrameBg] = rgb(255, 255, 255);
  s.Colors[ImGuiCol_Button] = rgb(230, 230, 230);
  s.Colors[ImGuiCol_ButtonHovered] = rgb(215, 222, 232);
  s.Colors[ImGuiCol_ButtonActive] = rgb(195, 206, 222);
}
