// The wallboard's colours as plain values, so the rules that pick them need no drawing.
#pragma once

#include "base/palette.h"

namespace wb_color {
inline constexpr Rgb white = palette::white;
inline constexpr Rgb orange = palette::wb_orange;
inline constexpr Rgb red = palette::wb_red;
inline constexpr Rgb caption = palette::wb_caption;
inline constexpr Rgb tile_fill = palette::wb_tile_fill;
inline constexpr Rgb card_fill = palette::wb_card_fill;
inline constexpr Rgb cell_line = palette::wb_cell_line;
inline constexpr Rgb panel_stroke = palette::card_stroke;
inline constexpr Rgb subtitle = palette::subtitle;
inline constexpr Rgb secondary = palette::secondary;
inline constexpr Rgb error = palette::error;
}  // namespace wb_color
