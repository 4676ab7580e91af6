// The right panel of the live view: the calls ringing in ring groups (only on an exchange
// with ring groups), one card per department, the conferences with their parties.
#include "gui/live/side_panel_ui.h"

#include <imgui.h>

#include "gui/live/live_draw_ui.h"
#include "gui/live/queue_card_ui.h"
#include "gui/widgets/widgets.h"

namespace {
namespace g = side_panel_geometry;
namespace t = side_panel_text;

// Extra room of `h` beyond the normal item spacing.
void space(float h) { ImGui::SetCursorPosY(ImGui::GetCursorPosY() + h); }
}  // namespace

void ring_group_call_row_ui(const RingGroupRow& row) {
  bold_text(row.title, g::title_size);
  ImVec4 red = to_vec4(live_colors::error);
  label_wrapped(row.line, &red);
}

void live_side_panel_ui(const SidePanel& panel, bool can_act, std::optional<LiveCallAction>& action) {
  ImVec4 hint = to_vec4(live_colors::hint);
  if (panel.ring_section) {
    bold_text(t::ring_groups, g::heading_size);
    if (panel.rg_rows.empty()) label_wrapped(t::no_rg_call, &hint);
    for (const auto& row : panel.rg_rows) {
      LiveFrame frame(g::rg_margin_x, g::rg_margin_y, g::rg_rounding, live_colors::attention_fill,
                      live_colors::card_stroke);
      ring_group_call_row_ui(row);
    }
    space(g::section_space);
  }

  bold_text(t::departments, g::heading_size);
  for (std::size_t i = 0; i < panel.cards.size(); ++i) {
    ImGui::PushID(static_cast<int>(i));
    queue_card_ui(panel.cards[i], can_act, action);
    ImGui::PopID();
    space(card_geometry::space_after);
  }
  space(g::section_space);

  bold_text(t::conferences, g::heading_size);
  if (panel.conferences.empty()) label_wrapped(t::no_conference, &hint);
  for (const auto& c : panel.conferences) {
    bold_text(c.title, g::title_size);
    for (const auto& p : c.parties) label_wrapped(p);
  }
}
