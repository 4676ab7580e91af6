// The extension tiles: number and name, the coloured state word and bar, the first call
// with its running time. Rows out of view are skipped by the clipper; every tile is the
// same size, so the layout is the same.
#include "gui/live/extensions_grid_ui.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <string>

#include "gui/live/live_draw_ui.h"
#include "base/text_helpers.h"
#include "gui/widgets/fonts.h"
#include "gui/widgets/widgets.h"
#include "gui/widgets/layout_ui.h"

namespace {
namespace tg = tile_geometry;
constexpr float kTileW = tg::content_w + 2 * tg::margin_x;
constexpr float kTileH = tg::content_h + 2 * tg::margin_y;

struct Line {
  FontChoice font;
  float height;
};
Line line_font(FontFamily family, float size) {
  FontChoice f = ui_font(family, size);
  return {f, f.font ? f.font->FontSize * f.scale : size};
}

ImFont* font_of(const Line& line) { return line.font.font ? line.font.font : ImGui::GetFont(); }

float width_of(const Line& line, const std::string& t) {
  return font_of(line)->CalcTextSizeA(line.height, FLT_MAX, 0.0f, t.c_str(), t.c_str() + t.size()).x;
}

// The text as drawn (wide symbols mapped), shortened with "…" to fit `max_w`.
std::string fitted(const Line& line, const std::string& text, float max_w) {
  std::string t = ui_text(text);
  if (width_of(line, t) <= max_w) return t;
  while (!t.empty()) {
    t.erase(utf8_last_start(t, 0, t.size()));  // whole characters
    if (width_of(line, t + "…") <= max_w) break;
  }
  return t + "…";
}

void draw_text(ImDrawList* dl, const Line& line, ImVec2 pos, ImU32 color, const std::string& t, const ImVec4& clip) {
  draw_list_text(dl, font_of(line), line.height, pos, color, t, clip);
}

void draw_tile_contents(const Tile& tile, ImVec2 p) {
  ImDrawList* dl = ImGui::GetWindowDrawList();
  ImVec2 end(p.x + kTileW, p.y + kTileH);
  dl->AddRectFilled(p, end, to_u32(live_colors::card_fill), tg::rounding);
  dl->AddRect(p, end, to_u32(live_colors::card_stroke), tg::rounding, 0, tg::stroke);

  ImVec2 content(p.x + tg::margin_x, p.y + tg::margin_y);
  dl->AddRectFilled(content, ImVec2(content.x + tg::bar_w, content.y + tg::bar_h), to_u32(tile.state.color),
                    tg::bar_rounding);

  // The text column beside the bar, its lines without spacing, centred in the height.
  Line title = line_font(FontFamily::Bold, tg::title_size);
  Line state = line_font(FontFamily::Proportional, tg::state_size);
  Line call = line_font(FontFamily::Proportional, tg::call_size);
  float height = title.height + state.height + (tile.has_calls ? call.height : 0.0f);
  float x = content.x + tg::bar_w + tg::spacing;
  float y = content.y + (tg::content_h - height) * 0.5f;
  float right = content.x + tg::content_w;
  float max_w = right - x;
  ImVec4 clip(x, content.y, right, content.y + tg::content_h);
  draw_text(dl, title, ImVec2(x, y), ImGui::GetColorU32(ImGuiCol_Text), fitted(title, tile.title, max_w), clip);
  y += title.height;
  draw_text(dl, state, ImVec2(x, y), to_u32(tile.state.color), fitted(state, std::string(tile.state.label), max_w), clip);
  y += state.height;
  if (tile.has_calls) {
    // A narrow tile shortens the peer; the running time always shows.
    std::string time = ui_text("  " + tile.call_time);
    std::string arrow = ui_text("↔ ");
    float peer_w = max_w - width_of(call, arrow) - width_of(call, time);
    std::string text = arrow + fitted(call, tile.call_peer, peer_w) + time;
    draw_text(dl, call, ImVec2(x, y), to_u32(live_colors::subtitle), text, clip);
  }
}
}  // namespace

void extension_tile(const Tile& tile, bool can_act, std::optional<std::string>& clicked) {
  ImVec2 p = ImGui::GetCursorScreenPos();
  if (ImGui::InvisibleButton("##tile", ImVec2(kTileW, kTileH)) && tile.has_calls) clicked = tile.number;
  layout_item("tile", tile.number);
  if (auto hover = tile_hover(tile.has_calls, can_act)) hover_hand(*hover);
  if (ImGui::IsItemVisible()) draw_tile_contents(tile, p);
}

void extension_row_ui(const std::vector<Tile>& tiles, std::size_t start, std::size_t count, bool can_act,
                      std::optional<std::string>& clicked) {
  for (std::size_t i = start; i < start + count; ++i) {
    ImGui::PushID(static_cast<int>(i));  // the tile's own id: server text is never one
    if (i > start) ImGui::SameLine(0, tg::spacing);
    extension_tile(tiles[i], can_act, clicked);
    ImGui::PopID();
  }
}

void extensions_grid_ui(const std::vector<Tile>& tiles, bool can_act, std::optional<std::string>& clicked) {
  if (tiles.empty()) return;
  std::size_t columns = grid_columns(ImGui::GetContentRegionAvail().x);
  std::size_t rows = (tiles.size() + columns - 1) / columns;
  ImGuiListClipper clipper;
  clipper.Begin(static_cast<int>(rows), kTileH + ImGui::GetStyle().ItemSpacing.y);
  while (clipper.Step())
    for (int r = clipper.DisplayStart; r < clipper.DisplayEnd; ++r) {
      std::size_t start = static_cast<std::size_t>(r) * columns;
      extension_row_ui(tiles, start, std::min(columns, tiles.size() - start), can_act, clicked);
    }
}
