// Colours of the live displays, as plain values the drawing turns into its own.
#pragma once
#include "base/rgb.h"

namespace live_colors {
inline constexpr Rgb available{12, 163, 12};
inline constexpr Rgb in_call{208, 59, 59};
inline constexpr Rgb on_hold{42, 120, 214};
inline constexpr Rgb ringing{235, 104, 52};
inline constexpr Rgb paused{250, 178, 25};
inline constexpr Rgb dnd{98, 80, 214};
inline constexpr Rgb offline{184, 183, 175};

inline constexpr Rgb error{179, 58, 15};  // also the hang-up buttons and waiting callers
inline constexpr Rgb info{28, 92, 171};
inline constexpr Rgb subtitle{82, 81, 78};
inline constexpr Rgb hint{137, 135, 129};

inline constexpr Rgb card_fill{255, 255, 255};
inline constexpr Rgb attention_fill{253, 240, 233};  // a card with waiting callers, a ringing group
inline constexpr Rgb card_stroke{225, 224, 217};
}  // namespace live_colors
