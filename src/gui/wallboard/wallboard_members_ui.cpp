// The wallboard's members panel: each member of the shown departments once, in a striped
// table whose columns take their content's width, scrolling sideways when it is wider than
// the page, and its footnote.
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <string>

#include "app/wallboard/members.h"
#include "gui/wallboard/wallboard_panels_ui.h"
#include "gui/widgets/layout_ui.h"
#include "gui/widgets/style.h"
#include "gui/widgets/widgets.h"

namespace {

// The cell just drawn in the interface tests' record: its column's content area and how wide
// its content, drawn from `x0`, came out.
void record_member_cell(int row, std::size_t col, std::string_view text, float x0) {
  if (!layout_recording()) return;
  const ImGuiTable* table = ImGui::GetCurrentTable();
  const ImGuiTableColumn& column = table->Columns[table->CurrentColumn];
  layout_cell("wb_members", row, static_cast<int>(col), MEMBER_HEADERS[col], text, false, column.WorkMinX,
              ImGui::GetItemRectMin().y, std::max(column.WorkMinX, column.WorkMaxX), ImGui::GetItemRectMax().y,
              ImGui::GetItemRectMax().x - x0);
}

void cell_label(const MemberCell& c) {
  if (c.color)
    label_colored(c.text, to_vec4(*c.color));
  else
    label(c.text);
}

void member_status_cell(Rgb color, const MemberCell& text, bool offline) {
  ImVec2 at = ImGui::GetCursorScreenPos();
  float line = ImGui::GetTextLineHeight();
  ImGui::Dummy(ImVec2(MEMBER_DOT_SIZE, line));
  ImGui::GetWindowDrawList()->AddCircleFilled(ImVec2(at.x + MEMBER_DOT_SIZE / 2, at.y + line * 0.5f),
                                              MEMBER_DOT_SIZE / 2, to_u32(color));
  ImGui::SameLine(0, MEMBER_DOT_GAP);
  if (offline)
    label_colored(text.text, to_vec4(wb_color::secondary));
  else
    label(text.text);
}

void wb_members_table_body(const std::vector<MemberRow>& rows) {
  ImGui::TableNextRow();
  for (std::size_t c = 0; c < MEMBER_HEADERS.size(); ++c) {
    ImGui::TableNextColumn();
    const float x0 = ImGui::GetCursorScreenPos().x;
    label_colored(MEMBER_HEADERS[c], to_vec4(wb_color::subtitle));
    record_member_cell(-1, c, MEMBER_HEADERS[c], x0);
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const MemberRow& row = rows[i];
    ImGui::TableNextRow();
    ImGui::PushID(static_cast<int>(i));
    for (std::size_t c = 0; c < row.cells.size(); ++c) {
      ImGui::TableNextColumn();
      const float x0 = ImGui::GetCursorScreenPos().x;
      if (c == MEMBER_STATE_COLUMN)
        member_status_cell(row.dot, row.cells[c], row.offline);
      else
        cell_label(row.cells[c]);
      record_member_cell(static_cast<int>(i), c, row.cells[c].text, x0);
    }
    ImGui::PopID();
  }
}

// The table inside a sideways scrolling area exactly as high as the table was last frame.
// Every column is given its content's width, and the table room for all of them: a table
// that does not scroll by itself squeezes its columns into the room it has.
void wallboard_members_area(const std::vector<MemberSummary>& members, double now, float width) {
  std::vector<MemberRow> rows;
  rows.reserve(members.size());
  for (const MemberSummary& m : members) rows.push_back(member_row(m, now));
  const std::array<float, 11> widths = member_column_widths(rows, [](std::string_view t) { return text_width(t); });

  ImGuiStorage* store = ImGui::GetStateStorage();
  ImGuiID h_key = ImGui::GetID("wb_members_h#height"), bar_key = ImGui::GetID("wb_members_h#bar");
  float estimate = static_cast<float>(rows.size() + 1) * (ImGui::GetTextLineHeight() + 6);
  float table_h = store->GetFloat(h_key, estimate);
  float height = table_h + (store->GetBool(bar_key) ? ImGui::GetStyle().ScrollbarSize : 0) + 1;
  ImGui::BeginChild("wb_members_h", ImVec2(width, height), false, ImGuiWindowFlags_HorizontalScrollbar);
  const ImVec2 kCellPadding(7, 3);  // 14 between columns, 6 between rows
  ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, kCellPadding);
  // Room enough for every column with its padding; the table then ends at its last column.
  float room = 0;
  for (float w : widths) room += w + 2 * kCellPadding.x + 2;
  if (ImGui::BeginTable("wb_members", 11,
                        ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingFixedFit | ImGuiTableFlags_NoHostExtendX,
                        ImVec2(room, 0))) {
    for (float w : widths) ImGui::TableSetupColumn("", ImGuiTableColumnFlags_WidthFixed, w);
    wb_members_table_body(rows);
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
