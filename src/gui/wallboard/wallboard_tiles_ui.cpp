// The wallboard's grid: rows of department tiles as wide as the area allows, then the
// detail cards and the members panel when chosen, and the legend.
#include <algorithm>
#include <string>

#include "app/wallboard/wallboard_page.h"
#include "gui/wallboard/wallboard_panels_ui.h"
#include "gui/widgets/widgets.h"
#include "model/format.h"

namespace {

// One figure of the tile's foot: the count over its caption, centred in its column.
void value_label(double value, std::string_view caption, Rgb color, float scale, float x, float width) {
  ImGui::BeginGroup();
  centred_text(fmt_count(value), FontFamily::Proportional, 17 * scale, color, x, width);
  centred_text(caption, FontFamily::Proportional, 12 * scale, wb_color::caption, x, width);
  ImGui::EndGroup();
}

void wb_tile_body(const QueueSummary& s, float scale, float width) {
  float x = ImGui::GetCursorPosX();
  // The title on one line, shortened to the tile.
  {
    FontScope f(FontFamily::Proportional, 21 * scale);
    std::string title = ellipsize(s.title, width, [](std::string_view t) {
      std::string shown = ui_text(t);
      return ImGui::CalcTextSize(shown.c_str(), shown.c_str() + shown.size()).x;
    });
    centred_text(title, FontFamily::Proportional, 21 * scale, wb_color::white, x, width);
  }
  vspace(4 * scale);
  centred_text(fmt_count(s.waiting), FontFamily::Proportional, 78 * scale, waiting_color(s), x, width);
  centred_text(tile_subtitle(s), FontFamily::Proportional, 12 * scale, wb_color::caption, x, width);
  vspace(8 * scale);
  float half = width / 2;
  value_label(s.un, "Αναπάντητες", unanswered_color(s.un), scale, x, half);
  ImGui::SameLine(0, 0);  // a position given to SameLine counts from the group's edge, not the window's
  ImGui::SetCursorPosX(x + half);
  value_label(s.ans, "Απαντημένες", wb_color::white, scale, x + half, half);
}

void wallboard_tile_closure(const std::vector<QueueSummary>& row, float tile_w) {
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (i > 0) ImGui::SameLine(0, TILE_GAP);
    ImGui::PushID(static_cast<int>(i));
    wb_queue_tile(row[i], tile_w);
    ImGui::PopID();
  }
}

}  // namespace

void wb_queue_tile(const QueueSummary& s, float tile_w) {
  float scale = tile_scale(tile_w);
  float width = std::max(0.0f, tile_w - 24);
  WbFrame frame({wb_color::tile_fill, std::nullopt, 0, 12, 12, 12, 12, 4}, ImVec2(width, 230 * scale));
  wb_tile_body(s, scale, width);
}

void wallboard_grid_ui(const std::vector<QueueSummary>& summaries, const Config& config, const Json& queues,
                       const Json& snapshot, double age) {
  GridGeometry g = wallboard_grid_geometry(ImGui::GetContentRegionAvail().x, summaries.size());
  for (std::size_t first = 0; first < summaries.size(); first += g.cols) {
    std::size_t last = std::min(summaries.size(), first + g.cols);
    ImGui::PushID(static_cast<int>(first));
    wallboard_tile_closure(std::vector<QueueSummary>(summaries.begin() + first, summaries.begin() + last), g.tile_w);
    ImGui::PopID();
    vspace(TILE_GAP);
  }
  if (config.wb_detail) {
    for (std::size_t i = 0; i < summaries.size(); ++i) {
      ImGui::PushID(static_cast<int>(i));
      wb_queue_card(summaries[i]);
      ImGui::PopID();
      vspace(12);
    }
  }
  if (config.wb_members) {
    wb_members_panel(visible_queues(queues, config.wb_hidden), wallboard_now(snapshot, age));
    vspace(12);
  }
  ImVec4 grey = to_vec4(wb_color::secondary);
  label_wrapped(WALLBOARD_LEGEND, &grey);
}
