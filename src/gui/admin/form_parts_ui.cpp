/*
 * Draws the small pieces of the forms and keeps the size of a sideways-scrolling list from frame
 * to frame. begin_wide_area reads the last height and width from the parent window's storage,
 * wide_area_note_table measures the table while it is open, and end_wide_area stores both for the
 * next frame. Two file-level variables link these three calls, so one area must end before another
 * begins.
 */
#include "gui/admin/form_parts_ui.h"

#include <imgui_internal.h>

#include "app/admin/email_page.h"
#include "gui/widgets/style.h"
#include "gui/widgets/widgets.h"

void small_note(std::string_view text, const ImVec4& color) {
  FontScope f(FontFamily::Proportional, 12);
  label_wrapped(text, &color);
}

void hint_over_last_item(bool empty, std::string_view hint) {
  if (!empty || ImGui::IsItemActive()) return;
  ImVec2 min = ImGui::GetItemRectMin();
  // The hint starts at the frame padding, where the field's own first character would stand.
  const ImGuiStyle& st = ImGui::GetStyle();
  std::string t = ui_text(hint);
  ImGui::GetWindowDrawList()->AddText(ImVec2(min.x + st.FramePadding.x, min.y + st.FramePadding.y),
                                      ImGui::GetColorU32(ImGuiCol_TextDisabled), t.c_str(), t.c_str() + t.size());
}

bool begin_help_grid(const char* id, float row_gap) {
  // Padding applies on both sides of a cell: a row_gap of 8 gives 4 above and 4 below.
  ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(6, row_gap / 2));
  bool open = ImGui::BeginTable(id, 3, ImGuiTableFlags_SizingFixedFit);
  if (!open) {
    ImGui::PopStyleVar();
    return false;
  }
  ImGui::TableSetupColumn("caption", ImGuiTableColumnFlags_WidthFixed);
  ImGui::TableSetupColumn("editor", ImGuiTableColumnFlags_WidthFixed);
  ImGui::TableSetupColumn("help", ImGuiTableColumnFlags_WidthStretch);
  return true;
}

void end_help_grid() {
  ImGui::EndTable();
  ImGui::PopStyleVar();
}

void help_grid_row(std::string_view caption) {
  ImGui::TableNextRow();
  ImGui::TableNextColumn();
  ImGui::AlignTextToFramePadding();
  label(caption);
  ImGui::TableNextColumn();
}

void help_grid_help(std::string_view help) {
  ImGui::TableNextColumn();
  if (help.empty()) return;
  ImGui::AlignTextToFramePadding();
  small_note(help, colors::subtitle);
}

namespace {
ImGuiID g_wide_key = 0;
float g_wide_width = 0.0f;
}  // namespace

void begin_wide_area(const char* id) {
  g_wide_key = ImGui::GetID(id);
  g_wide_width = 0.0f;
  ImGuiStorage* st = ImGui::GetStateStorage();
  // An area not measured yet gets the height of three control rows and no forced width.
  float h = st->GetFloat(g_wide_key, ImGui::GetFrameHeightWithSpacing() * 3);
  float w = st->GetFloat(g_wide_key + 1, 0.0f);
  if (w > ImGui::GetContentRegionAvail().x) ImGui::SetNextWindowContentSize(ImVec2(w, 0.0f));
  ImGui::BeginChild(id, ImVec2(0, h), false, ImGuiWindowFlags_HorizontalScrollbar);
}

void wide_area_note_table() {
  if (ImGuiTable* t = ImGui::GetCurrentTable()) g_wide_width = t->ColumnsAutoFitWidth + t->OuterPaddingX * 2;
}

void end_wide_area() {
  ImGuiWindow* w = ImGui::GetCurrentWindow();
  // An area scrolled out of the page lays nothing out: its last sizes stand, or the page
  // would shrink under the pointer and the next click land on another control.
  const bool laid_out = !w->SkipItems;
  // A visible horizontal scrollbar takes its thickness from the inside of the area, so that is
  // added to the content's height.
  float h = ImGui::GetCursorPosY() - ImGui::GetScrollY() + (w->ScrollbarX ? ImGui::GetStyle().ScrollbarSize : 0.0f);
  ImGui::EndChild();
  if (!laid_out) return;
  // After EndChild the parent is the current window again, so this is the storage begin_wide_area
  // read from.
  ImGuiStorage* st = ImGui::GetStateStorage();
  keep_size_for_next_frame(st, g_wide_key, h);
  keep_size_for_next_frame(st, g_wide_key + 1, g_wide_width);
}

