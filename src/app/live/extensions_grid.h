// The extensions grid without drawing: which extensions pass the toolbar's filters, how
// many columns fit, each tile's state, colour and texts, and its hover text.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/live/live_colors.h"
#include "base/json_read.h"

struct ExtensionState {
  std::string_view label;
  Rgb color;
  bool operator==(const ExtensionState&) const = default;
};
// Do-not-disturb first, then the state text (compared exactly, case included).
ExtensionState extension_state(bool dnd, std::string_view state);

// Tile geometry: the content area, the colour bar, the frame's inner margins, and the
// width one column takes with the spacing between tiles.
namespace tile_geometry {
inline constexpr float content_w = 196, content_h = 40;
inline constexpr float bar_w = 5, bar_h = 40, bar_rounding = 2;
inline constexpr float margin_x = 8, margin_y = 4, rounding = 6, stroke = 1;
inline constexpr float spacing = 8;
inline constexpr float column_w = 220;
inline constexpr float title_size = 12.5f, state_size = 11.5f, call_size = 11;
}  // namespace tile_geometry

// ⌊(width + 8) / 220⌋, at least 1 (a negative or meaningless width gives 1).
std::size_t grid_columns(float available_width);

// The in-call filter keeps "busy", "hold", "ringing" and "inuse".
bool in_call_state(std::string_view state);
// Whether an extension passes: the in-call filter, and the lower-cased "{ext} {name}"
// containing `search_lower` (already lower-cased; empty passes everything).
bool extension_passes(const Json& extension, bool only_in_call, std::string_view search_lower);

struct Tile {
  const Json* extension = nullptr;  // into the snapshot the grid was built from
  std::string number;               // "ext"
  std::string title;                // "{ext}  {name}"
  ExtensionState state;
  bool has_calls = false;
  std::string call_line;            // "↔ {peer}  {duration}" of the first call, when it has calls
  std::string call_peer, call_time; // its two parts (a narrow tile shortens the peer, never the time)
};

// The first call's peer: the number alone when the name is empty or the same, else
// "{num} {name}"; "–" when that is empty.
std::string tile_peer(const Json& call);
Tile make_tile(const Json& extension, double age);

// Every passing extension of the snapshot as a tile, in snapshot order.
std::vector<Tile> grid_tiles(const Json& snapshot, bool only_in_call, std::string_view search, double age);

// "Κλικ για ενέργειες" with the right to act, else "Σε κλήση"; none without calls.
std::optional<std::string_view> tile_hover(bool has_calls, bool can_act);
