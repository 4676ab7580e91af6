/*
 * Draws the shared grids, editors and button row over Dear ImGui and leaves the meaning of each
 * click to the caller. A grid's begin function pushes a cell padding that its end function pops,
 * so the two are paired only when begin returned true; on false, begin has already popped it. The
 * record editor copies the member's text each frame and writes it back only on a change.
 */
#include "gui/admin/admin_widgets_ui.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>

#include "app/admin/admin.h"
#include "gui/widgets/style.h"
#include "gui/widgets/widgets.h"
#include "model/format.h"
#include "gui/widgets/layout_ui.h"

// The span only borrows the braced list, which lives until the end of the caller's full
// expression; the headers are used up before that.
bool begin_admin_list(const char* id, std::initializer_list<std::string_view> headers) {
  return begin_admin_list(id, std::span<const std::string_view>(headers.begin(), headers.size()));
}

bool begin_admin_list(const char* id, std::span<const std::string_view> headers) {
  ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(7, 3));  // 14 × 6 between cells
  // As wide as its columns, each as wide as its widest text, headers included.
  bool open = ImGui::BeginTable(id, static_cast<int>(headers.size()),
                                ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingFixedFit | ImGuiTableFlags_NoHostExtendX);
  if (!open) {
    ImGui::PopStyleVar();
    return false;
  }
  // A plain first row: ImGui counts the width of text in a header row only through its own
  // header widget, which would draw the texts as labels.
  layout_name_table(id, 1);
  ImGui::TableNextRow();
  for (auto h : headers) {
    ImGui::TableNextColumn();
    bold_text(h, 12.5f, &colors::subtitle);
    layout_table_cell(h);
  }
  return true;
}

void end_admin_list() {
  ImGui::EndTable();
  ImGui::PopStyleVar();
}

void admin_list_row() { ImGui::TableNextRow(); }

void admin_cell(std::string_view text) {
  ImGui::TableNextColumn();
  ImGui::AlignTextToFramePadding();  // level with the row's buttons
  label(text);
  layout_table_cell(text);
}

bool begin_admin_form(const char* id) {
  ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(6, 4));  // 12 × 8 between cells
  bool open = ImGui::BeginTable(id, 2, ImGuiTableFlags_SizingFixedFit);
  if (!open) ImGui::PopStyleVar();
  return open;
}

void end_admin_form() {
  ImGui::EndTable();
  ImGui::PopStyleVar();
}

void admin_form_row(std::string_view caption) {
  ImGui::TableNextRow();
  ImGui::TableNextColumn();
  ImGui::AlignTextToFramePadding();
  label(caption);
  ImGui::TableNextColumn();
}

void record_text_field(const char* id, Json& record, const char* key, float width) {
  std::string text = json_text(member(record, key));
  ImGui::SetNextItemWidth(width);
  // Indexing by key would turn a null record into an object and throw on an array, so an edit made
  // without an object record is not stored.
  if (ImGui::InputText(id, &text) && record.is_object()) record[key] = text;
  layout_item("input", id, text);
}

FormButtons form_buttons_ui(const Json& record, const std::string& error) {
  FormButtons b;
  {
    FontScope f(FontFamily::Bold, 14);
    b.save = button("Αποθήκευση");
  }
  ImGui::SameLine();
  b.cancel = button("Άκυρο");
  // A record without an id gets no delete button, and remove keeps its default of false.
  if (record_id(record)) {
    ImGui::SameLine();
    ImGui::PushStyleColor(ImGuiCol_Text, colors::error);
    b.remove = button("Διαγραφή");
    ImGui::PopStyleColor();
  }
  if (!error.empty()) {
    ImGui::SameLine();
    label_colored(error, colors::error);
  }
  return b;
}

void search_field_ui(std::string& text) {
  ImGui::AlignTextToFramePadding();
  label("🔍 Αναζήτηση:");
  ImGui::SameLine();
  ImGui::SetNextItemWidth(220);
  ImGui::InputText("##admin_search", &text);
  layout_item("input", "##admin_search", text);
}

void admin_paragraph(std::string_view text) { label_wrapped(text, &colors::subtitle); }

// ImGui adds its usual spacing on both sides of the dummy, so one spacing is taken off: with a
// spacing of 4, a height of 6 makes a dummy of 2 and a gap of 4 + 2 + 4 = 10, which is 6 beyond
// the usual. A height below the spacing gives a dummy of 0.
void admin_space(float height) { ImGui::Dummy(ImVec2(0, std::max(0.0f, height - ImGui::GetStyle().ItemSpacing.y))); }
