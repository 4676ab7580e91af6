// A department's detail card under the tiles: a white header with its name, and a dark body
// with three groups of outlined figure cells, on as many lines as the body's width needs.
#include <string>

#include "gui/wallboard/wallboard_panels_ui.h"
#include "gui/widgets/layout_ui.h"
#include "gui/widgets/widgets.h"

namespace {

void wb_value_label(const CardItem& item, float x, float width) {
  centred_text(item.value, FontFamily::Proportional, card_value_size(), item.color, x, width);
}

void wb_item_cell_content(const CardItem& item, float width) {
  float x = ImGui::GetCursorPosX();
  label_styled(item.caption, FontFamily::Proportional, 13, nullptr);
  wb_value_label(item, x, width);
}

void wb_item_cell(const CardItem& item, float cell_w) {
  float width = std::max(0.0f, cell_w - 20);
  WbFrame frame({std::nullopt, wb_color::cell_line, 2, 8, 8, 4, 4, 8}, ImVec2(width, CARD_CELL_HEIGHT - 12));
  ImGui::PushStyleColor(ImGuiCol_Text, to_vec4(wb_color::cell_line));
  wb_item_cell_content(item, width);
  ImGui::PopStyleColor();
}

void bar_list_rows(const CardSection& section, float cell_w) {
  for (std::size_t i = 0; i < section.items.size(); ++i) {
    if (i > 0) ImGui::SameLine(0, CARD_CELL_GAP);
    ImGui::PushID(static_cast<int>(i));
    wb_item_cell(section.items[i], cell_w);
    layout_item("label", "wb_card_cell", section.items[i].caption);  // for the interface tests: each box
    ImGui::PopID();
  }
}

void wb_section_ui(const CardSection& section, float cell_w) {
  float width = card_section_width(section.items.size(), cell_w);
  ImVec4 white = to_vec4(wb_color::white);
  label_styled(section.title, FontFamily::Proportional, 14, &white);
  ImVec2 at = ImGui::GetCursorScreenPos();
  ImGui::Dummy(ImVec2(width, 1));
  ImGui::GetWindowDrawList()->AddLine(ImVec2(at.x, at.y + 0.5f), ImVec2(at.x + width, at.y + 0.5f),
                                      to_u32(wb_color::caption), 1);
  vspace(6);
  bar_list_rows(section, cell_w);
}

// The sections side by side, 18 apart; those that do not fit beside the others go on the
// next line of the card, 18 below.
void wb_card_sections_row(const std::vector<CardSection>& sections, float cell_w, float body_w) {
  const auto lines = card_section_lines(sections, cell_w, body_w);
  for (std::size_t l = 0; l < lines.size(); ++l) {
    if (l > 0) vspace(CARD_SECTION_GAP - ImGui::GetStyle().ItemSpacing.y);
    for (std::size_t k = 0; k < lines[l].size(); ++k) {
      const std::size_t i = lines[l][k];
      if (k > 0) ImGui::SameLine(0, CARD_SECTION_GAP);
      ImGui::PushID(static_cast<int>(i));
      ImGui::BeginGroup();
      wb_section_ui(sections[i], cell_w);
      ImGui::EndGroup();
      ImGui::PopID();
    }
  }
}

void wb_card_header(const QueueSummary& s) {
  ImVec4 c = to_vec4(wb_color::subtitle);
  bold_text(card_header_text(s), 14, &c);
}

void wb_card_body(const QueueSummary& s, float body_w) {
  wb_card_sections_row(card_sections(s), card_cell_width(body_w), body_w);
}

}  // namespace

void wb_queue_card(const QueueSummary& s) {
  float avail = ImGui::GetContentRegionAvail().x;
  {
    WbFrame header({wb_color::white, wb_color::panel_stroke, 1, 10, 10, 6, 6, 0}, ImVec2(avail - 22, 0));
    wb_card_header(s);
  }
  float body_w = avail - 16;
  WbFrame body({wb_color::card_fill, std::nullopt, 0, 8, 8, 8, 8, 0}, ImVec2(body_w, 0));
  wb_card_body(s, body_w);
}
