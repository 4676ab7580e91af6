// Every colour the program draws with, named once. The rules that pick colours and the
// drawing both read these; the drawing turns them into ImGui's (gui/widgets/style.h).
#pragma once
#include "base/rgb.h"

namespace palette {
// Text and banners.
inline constexpr Rgb black{0, 0, 0};
inline constexpr Rgb white{255, 255, 255};
inline constexpr Rgb error{179, 58, 15};  // also the hang-up buttons and waiting callers
inline constexpr Rgb success{0, 99, 0};
inline constexpr Rgb info{28, 92, 171};       // also the top bar
inline constexpr Rgb secondary{137, 135, 129};  // hints, the logo's frame
inline constexpr Rgb subtitle{82, 81, 78};      // also the chart's axis text

// The window's frame: ImGui's widgets, the top bar and the navigation.
inline constexpr Rgb window_fill{248, 248, 248};
inline constexpr Rgb widget_border{190, 190, 190};
inline constexpr Rgb button{230, 230, 230};
inline constexpr Rgb button_hovered{215, 222, 232};
inline constexpr Rgb button_pressed{195, 206, 222};
inline constexpr Rgb top_bar_text{205, 226, 251};
inline constexpr Rgb nav_fill{244, 246, 249};
inline constexpr Rgb nav_hovered{220, 228, 240};
inline constexpr Rgb nav_pressed{200, 214, 234};
inline constexpr Rgb nav_heading{31, 59, 92};
inline constexpr Rgb accent{42, 120, 214};  // the page open, the day picked, answered calls; on hold
inline constexpr Rgb toolbar_button{222, 235, 251};

// The login card.
inline constexpr Rgb field_fill{251, 252, 253};
inline constexpr Rgb field_border{185, 185, 185};
inline constexpr Rgb field_hovered_border{140, 140, 140};
inline constexpr Rgb login_card_stroke{220, 220, 220};

// Cards and charts on the light pages.
inline constexpr Rgb card_fill{252, 252, 251};
inline constexpr Rgb card_stroke{225, 224, 217};
inline constexpr Rgb plot_border{218, 217, 211};
inline constexpr Rgb grid_line{232, 231, 226};

// What an extension is doing.
inline constexpr Rgb available{12, 163, 12};
inline constexpr Rgb in_call{208, 59, 59};
inline constexpr Rgb ringing{235, 104, 52};  // also unanswered calls in charts
inline constexpr Rgb paused{250, 178, 25};
inline constexpr Rgb dnd{98, 80, 214};
inline constexpr Rgb offline{184, 183, 175};
inline constexpr Rgb attention_fill{253, 240, 233};  // a card with waiting callers, a ringing group

// The wallboard's dark tiles.
inline constexpr Rgb wb_orange{255, 176, 74};   // needs attention
inline constexpr Rgb wb_red{255, 107, 107};     // urgent
inline constexpr Rgb wb_caption{195, 202, 214};  // secondary text on the dark tiles
inline constexpr Rgb wb_tile_fill{75, 85, 106};
inline constexpr Rgb wb_card_fill{62, 71, 90};
inline constexpr Rgb wb_cell_line{230, 234, 240};
}  // namespace palette
