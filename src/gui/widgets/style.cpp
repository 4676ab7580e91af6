/*
 * Sets ImGui's global style in one call; it needs a current ImGui context, and colours not set
 * here stay the light scheme's.
 */
#include "gui/widgets/style.h"

void apply_app_style() {
  // Fills the whole colour table, so it must come first: run later, it would wipe the palette
  // colours.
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
  s.Colors[ImGuiCol_WindowBg] = to_vec4(palette::window_fill);
  s.Colors[ImGuiCol_Border] = to_vec4(palette::widget_border);
  s.Colors[ImGuiCol_FrameBg] = to_vec4(palette::white);
  s.Colors[ImGuiCol_Button] = to_vec4(palette::button);
  s.Colors[ImGuiCol_ButtonHovered] = to_vec4(palette::button_hovered);
  s.Colors[ImGuiCol_ButtonActive] = to_vec4(palette::button_pressed);
}
