// The wallboard's panels, each drawn by its own file, and the small drawing helpers they
// share (framed areas, colours, spaces, centred text).
#pragma once
#include <imgui.h>

#include <optional>
#include <string_view>
#include <vector>

#include "app/shell/config.h"
#include "app/wallboard/detail_card.h"
#include "app/wallboard/queue_summary.h"
#include "base/json_read.h"
#include "gui/widgets/fonts.h"
#include "gui/widgets/style.h"

struct FrameStyle {
  std::optional<Rgb> fill;
  std::optional<Rgb> stroke;
  float stroke_width = 0;
  float left = 0, right = 0, top = 0, bottom = 0;  // inner margin
  float rounding = 0;
};

// A filled and outlined area around what is drawn while it lives; the content is at least
// `min_content` large. The whole area becomes one item. Frames may be nested.
class WbFrame {
 public:
  WbFrame(const FrameStyle& style, ImVec2 min_content);
  ~WbFrame();
  WbFrame(const WbFrame&) = delete;
  WbFrame& operator=(const WbFrame&) = delete;

 private:
  FrameStyle style_;
  ImVec2 min_content_;
  ImVec2 origin_;
  ImVec2 content_start_;
  ImDrawListSplitter splitter_;
};

// `h` pixels more between the last item and the next one than the layout's own spacing.
void vspace(float h);
// Text centred in the column [x, x + width) of the window, in a family, size and colour.
void centred_text(std::string_view text, FontFamily family, float size, Rgb color, float x, float width);

// The content of the scroll area: the tiles, then the cards and the members panel as chosen,
// then the legend. `summaries` is not empty.
void wallboard_grid_ui(const std::vector<QueueSummary>& summaries, const Config& config, const Json& queues,
                       const Json& snapshot, double age);
void wb_queue_tile(const QueueSummary& s, float tile_w);
void wb_queue_card(const QueueSummary& s);
void wb_members_panel(const std::vector<const Json*>& queues, double now);
