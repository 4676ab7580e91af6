// The wallboard's colours as plain values, so the rules that pick them need no drawing.
#pragma once

#include "base/rgb.h"

namespace wb_color {
inline constexpr Rgb white{255, 255, 255};
inline constexpr Rgb orange{255, 176, 74};   // needs attention
inline constexpr Rgb red{255, 107, 107};     // urgent
inline constexpr Rgb caption{195, 202, 214};  // secondary text on the dark tiles
inline constexpr Rgb tile_fill{75, 85, 106};
inline constexpr Rgb card_fill{62, 71, 90};
inline constexpr Rgb cell_line{230, 234, 240};
inline constexpr Rgb panel_stroke{225, 224, 217};
inline constexpr Rgb subtitle{82, 81, 78};
inline constexpr Rgb secondary{137, 135, 129};
inline constexpr Rgb error{179, 58, 15};
}  // namespace wb_color
