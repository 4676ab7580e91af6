// The wallboard's members panel: each member of the shown departments once, in a striped
// table that scrolls sideways when it is wider than the page, and its footnote.
#include <algorithm>

#include "app/wallboard/members.h"
#include "gui/wallboard/wallboard_panels_ui.h"
#include "gui/widgets/style.h"
#include "gui/widgets/widgets.h"

namespace {

void cell_label(const MemberCell& c) {
  if (c.color)
    label_colored(c.text, to_vec4(*c.color));
  else
    label(c.text);
}

void member_status_cell(Rgb color, const MemberCell& text, bool offline) {
  ImVec2 at = ImGui::GetCursorScreenPos();
  float line = ImGui::GetTextLineHeight();
  ImGui::Dummy(ImVec2(10, line));
  ImGui::GetWindowDrawList()->AddCircleFilled(ImVec2(at.x + 5, at.y + line * 0.5f), 5, to_u32(color));
  ImGui::SameLine(0, 6);
  if (offline)
    label_colored(text.text, to_vec4(wb_color::secondary));
  else
    label(text.text);
}

void wb_members_table_body(const std::vector<MemberSummary>& rows, double now) {
  ImGui::TableNextRow();
  for (auto h : MEMBER_HEADERS) {
    ImGui::TableNextColumn();
    label_colored(h, to_vec4(wb_color::subtitle));
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    MemberRow row = member_row(rows[i], now);
    ImGui::TableNextRow();
    ImGui::PushID(static_cast<int>(i));
    for (std::size_t c = 0; c < row.cells.size(); ++c) {
      ImGui::TableNextColumn();
      if (c == MEMBER_STATE_COLUMN)
        member_status_cell(row.dot, row.cells[c], row.offline);
      else
        cell_label(row.cells[c]);
    }
    ImGui::PopID();
  }
}

// The table inside a sideways scrolling area exactly as high as the table was last frame.
void wallboard_members_area(const std::vector<MemberSummary>& rows, double now, float width) {
  ImGuiStorage* store = ImGui::GetStateStorage();
  ImGuiID h_key = ImGui::GetID("wb_members_h#height"), bar_key = ImGui::GetID("wb_members_h#bar");
  float estimate = static_cast<float>(rows.size() + 1) * (ImGui::GetTextLineHeight() + 6);
  float table_h = store->GetFloat(h_key, estimate);
  float height = table_h + (store->GetBool(bar_key) ? ImGui::GetStyle().ScrollbarSize : 0) + 1;
  ImGui::BeginChild("wb_members_h", ImVec2(width, height), false, ImGuiWindowFlags_HorizontalScrollbar);
  ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(7, 3));  // 14 between columns, 6 between rows
  if (ImGui::BeginTable("wb_members", 11,
                        ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingFixedFit | ImGuiTableFlags_NoHostExtendX)) {
    wb_members_table_body(rows, now);
    ImGui::EndTable();
    keep_size_for_next_frame(store, h_key, ImGui::GetItemRectSize().y);
  }
  store->SetBool(bar_key, ImGui::GetScrollMaxX() > 0);
  ImGui::PopStyleVar();
  ImGui::EndChild();
}

void wb_members_panel_body(const std::vector<MemberSummary>& rows, double now, float width) {
  ImVec4 subtitle = to_vec4(wb_color::subtitle), grey = to_vec4(wb_color::secondary);
  bold_text(MEMBERS_HEADING, 14, &subtitle);
  vspace(4);
  if (rows.empty()) {
    label_colored(MEMBERS_EMPTY, grey);
    return;
  }
  wallboard_members_area(rows, now, width);
  FontScope small(FontFamily::Proportional, 12);
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width);
  label_wrapped(MEMBERS_FOOTNOTE, &grey);
  ImGui::PopTextWrapPos();
}

}  // namespace

void wb_members_panel(const std::vector<const Json*>& queues, double now) {
  std::vector<MemberSummary> rows = sorted_members(queues);
  float width = std::max(0.0f, ImGui::GetContentRegionAvail().x - 22);
  WbFrame frame({wb_color::white, wb_color::panel_stroke, 1, 10, 10, 8, 8, 0}, ImVec2(width, 0));
  wb_members_panel_body(rows, now, width);
}
