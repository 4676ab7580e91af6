// The program's look: ImGui's light visuals with the spacing the pages are laid out for,
// and the shared colours.
#pragma once
#include <imgui.h>

#include "base/rgb.h"

void apply_app_style();

inline ImVec4 rgb(int r, int g, int b, int a = 255) { return ImVec4(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); }
inline ImU32 rgb32(int r, int g, int b, int a = 255) { return IM_COL32(r, g, b, a); }
inline ImVec4 to_vec4(Rgb c) { return ImVec4(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f); }
inline ImU32 to_u32(Rgb c) { return IM_COL32(c.r, c.g, c.b, 255); }

namespace colors {
inline const ImVec4 error = rgb(179, 58, 15);
inline const ImVec4 success = rgb(0, 99, 0);
inline const ImVec4 info = rgb(28, 92, 171);
inline const ImVec4 secondary = rgb(137, 135, 129);
inline const ImVec4 subtitle = rgb(82, 81, 78);
inline const ImVec4 white = rgb(255, 255, 255);
}  // namespace colors
