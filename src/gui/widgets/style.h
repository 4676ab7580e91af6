// The program's look: ImGui's light visuals with the spacing the pages are laid out for,
// and the shared colours.
#pragma once
#include <imgui.h>

#include "base/palette.h"

void apply_app_style();

// A colour of the palette as ImGui takes it.
inline ImVec4 to_vec4(Rgb c, float alpha = 1.0f) { return ImVec4(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, alpha); }
inline ImU32 to_u32(Rgb c) { return IM_COL32(c.r, c.g, c.b, 255); }

namespace colors {
inline const ImVec4 error = to_vec4(palette::error);
inline const ImVec4 success = to_vec4(palette::success);
inline const ImVec4 info = to_vec4(palette::info);
inline const ImVec4 secondary = to_vec4(palette::secondary);
inline const ImVec4 subtitle = to_vec4(palette::subtitle);
inline const ImVec4 white = to_vec4(palette::white);
}  // namespace colors
