// The right panel of the live view: the calls ringing in ring groups (only on an exchange
// with ring groups), one card per department, the conferences with their parties.
#include "gui/live/side_panel_ui.h"

#include <imgui.h>

#include "gui/live/live_draw_ui.h"
#include "gui/live/queue_card_ui.h"
#include "gui/widgets/widgets.h"

namespace {
namespace spg = side_panel_geometry;
namespace spt = side_panel_text;

// Extra room of `h` beyond the normal item spacing.
void move_down(float h) { ImGui::SetCursorPosY(ImGui::GetCursorPosY() + h); }
}  // namespace

void ring_group_call_row_ui(const RingGroupRow& row) {
  bold_text(row.title, spg::title_size);
  ImVec4 red = to_vec4(live_colors::error);
  label_wrapped(row.line, &red);
}

void live_side_panel_ui(const SidePanel& panel, bool can_act, std::optional<LiveCallAction>& action) {
  ImVec4 hint = to_vec4(live_colors::hint);
  if (panel.ring_section) {
    bold_text(spt::ring_groups, spg::heading_size);
    if (panel.rg_rows.empty()) label_wrapped(spt::no_rg_call, &hint);
    for (const auto& row : panel.rg_rows) {
      LiveFrame frame(spg::rg_margin_x, spg::rg_margin_y, spg::rg_rounding, live_colors::attention_fill,
                      live_colors::card_stroke);
      ring_group_call_row_ui(row);
    }
    move_down(spg::section_space);
  }

  bold_text(spt::departments, spg::heading_size);
  for (std::size_t i = 0; i < panel.cards.size(); ++i) {
    ImGui::PushID(static_cast<int>(i));
    queue_card_ui(panel.cards[i], can_act, action);
    ImGui::PopID();
    move_down(card_geometry::space_after);
  }
  move_down(spg::section_space);

  bold_text(spt::conferences, spg::heading_size);
  if (panel.conferences.empty()) label_wrapped(spt::no_conference, &hint);
  for (const auto& c : panel.conferences) {
    bold_text(c.title, spg::title_size);
    for (const auto& p : c.parties) label_wrapped(p);
  }
}
