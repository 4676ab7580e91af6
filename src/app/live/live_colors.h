// Colours of the live displays, as plain values the drawing turns into its own.
#pragma once
#include "base/palette.h"

namespace live_colors {
inline constexpr Rgb available = palette::available;
inline constexpr Rgb in_call = palette::in_call;
inline constexpr Rgb on_hold = palette::accent;
inline constexpr Rgb ringing = palette::ringing;
inline constexpr Rgb paused = palette::paused;
inline constexpr Rgb dnd = palette::dnd;
inline constexpr Rgb offline = palette::offline;

inline constexpr Rgb error = palette::error;
inline constexpr Rgb info = palette::info;
inline constexpr Rgb subtitle = palette::subtitle;
inline constexpr Rgb hint = palette::secondary;

inline constexpr Rgb card_fill = palette::white;
inline constexpr Rgb attention_fill = palette::attention_fill;
inline constexpr Rgb card_stroke = palette::card_stroke;
}  // namespace live_colors
