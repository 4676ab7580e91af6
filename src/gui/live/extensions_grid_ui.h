// The extensions grid of the live view: tiles in as many columns as fit.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/live/extensions_grid.h"

// Draws the tiles in rows; a click on a tile with calls fills `clicked` with its "ext".
void extensions_grid_ui(const std::vector<Tile>& tiles, bool can_act, std::optional<std::string>& clicked);
// The tiles [start, start + count) as one row, 8 apart.
void extension_row_ui(const std::vector<Tile>& tiles, std::size_t start, std::size_t count, bool can_act,
                      std::optional<std::string>& clicked);
// One tile: frame, colour bar and the text column.
void extension_tile(const Tile& tile, bool can_act, std::optional<std::string>& clicked);
