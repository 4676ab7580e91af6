#include "gui/admin/admin_widgets_ui.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include "gui/widgets/style.h"
#include "gui/widgets/widgets.h"

bool begin_admin_list(const char* id, std::initializer_list<std::string_view> headers) {
  ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(7, 3));  // 14 × 6 between cells
  bool open = ImGui::BeginTable(id, static_cast<int>(headers.size()), ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingFixedFit);
  if (!open) {
    ImGui::PopStyleVar();
    return false;
  }
  ImGui::TableNextRow(ImGuiTableRowFlags_Headers);
  for (auto h : headers) {
    ImGui::TableNextColumn();
    bold_text(h, 12.5f, &colors::subtitle);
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
  label(text);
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

FormButtons form_buttons_ui(const Json& record, const std::string& error) {
  FormButtons b;
  {
    FontScope f(FontFamily::Bold, 14);
    b.save = button("Αποθήκευση");
  }
  ImGui::SameLine();
  b.cancel = button("Άκυρο");
  if (record.is_object() && !member(record, "id").is_null()) {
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
}

void admin_paragraph(std::string_view text) { label_wrapped(text, &colors::subtitle); }
