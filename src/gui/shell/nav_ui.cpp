// The navigation panel: eight collapsible groups of page entries, then the version and
// the status line at the foot.
#include <imgui.h>

#include <algorithm>
#include <string>

#include "app/shell/navigation.h"
#include "gui/shell/shell_ui.h"
#include "model/format.h"
#include "gui/widgets/layout_ui.h"
#include "gui/widgets/style.h"
#include "gui/widgets/widgets.h"

namespace {

// Returns true when the entry was clicked.
bool nav_entry(Page p, bool current) {
  std::string text = std::string(page_icon(p)) + "  " + std::string(page_title(p));
  FontScope f(FontFamily::Proportional, 15);
  ImGui::PushStyleVar(ImGuiStyleVar_ButtonTextAlign, ImVec2(0.0f, 0.5f));
  ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);
  if (current) {
    ImVec4 fill = to_vec4(palette::accent);
    ImGui::PushStyleColor(ImGuiCol_Button, fill);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, fill);
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, fill);
    ImGui::PushStyleColor(ImGuiCol_Text, colors::white);
  } else {
    ImGui::PushStyleColor(ImGuiCol_Button, to_vec4(palette::black, 0.0f));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, to_vec4(palette::nav_hovered));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, to_vec4(palette::nav_pressed));
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyle().Colors[ImGuiCol_Text]);
  }
  ImGui::PushID(static_cast<int>(p));
  // Narrower only beside the panel's scroll bar, which would otherwise cover its end.
  bool clicked = button(text, ImVec2(std::min(228.0f, ImGui::GetContentRegionAvail().x), 30));
  ImGui::PopID();
  ImGui::PopStyleColor(4);
  ImGui::PopStyleVar(2);
  return clicked;
}

void nav_groups_ui(App& app, Actions& out) {
  for (const auto& group : nav_groups()) {
    if (!nav_group_shown(group, app.session.meta)) continue;
    ImGui::Dummy(ImVec2(0, 8 - ImGui::GetStyle().ItemSpacing.y));
    bool collapsed = nav_group_collapsed(app.config, group.title);
    std::string header = std::string(collapsed ? "+" : "−") + "  " + upper_without_accents(group.title);
    ImVec4 c = to_vec4(palette::nav_heading);
    bold_text(header, 13.5f, &c);
    bool clicked = ImGui::IsItemClicked();
    layout_item("group", group.title);
    hover_hand(collapsed ? "Ανάπτυξη της ομάδας" : "Σύμπτυξη της ομάδας");
    if (clicked) out.push_back(act::ToggleNavGroup{std::string(group.title)});
    for (Page p : group.pages) {
      if (collapsed && p != app.page) continue;
      if (nav_entry(p, p == app.page) && p != app.page) out.push_back(act::ChangePage{p});
    }
  }
}

constexpr int kStatusLines = 4;

// The status line as the footer shows it: wrapped to the panel as the toolkit wraps it, at
// most its first four lines, and their height; the footer makes room for them above the
// version, which they never push out.
struct StatusLines {
  std::string text;  // mapped for drawing
  float height = 0.0f;
};
StatusLines status_lines(const std::string& status) {
  StatusLines out;
  if (status.empty()) return out;
  out.text = ui_text(status);
  const char* begin = out.text.data();
  const char* end = begin + out.text.size();
  const char* p = begin;
  ImFont* font = ImGui::GetFont();
  const float scale = ImGui::GetFontSize() / font->FontSize;
  const float width = ImGui::GetContentRegionAvail().x;
  for (int line = 0; line < kStatusLines && p < end; ++line) {
    const char* eol = font->CalcWordWrapPositionA(scale, p, end, width);
    if (eol == p) ++eol;  // nothing fits: one character, as the toolkit does
    p = eol;
    while (p < end && (static_cast<unsigned char>(*p) & 0xC0) == 0x80) ++p;  // whole characters
    while (p < end && (*p == ' ' || *p == '\t')) ++p;  // a wrapped line's blanks go with it
  }
  out.text.resize(static_cast<std::size_t>(p - begin));
  out.height = ImGui::CalcTextSize(out.text.data(), out.text.data() + out.text.size(), false, width).y;
  out.height = std::min(out.height, ImGui::GetTextLineHeight() * kStatusLines);
  return out;
}

// The status's room: its lines and the spacing above the version.
float status_room(const StatusLines& s) { return s.text.empty() ? 0.0f : s.height + ImGui::GetStyle().ItemSpacing.y; }

void draw_nav_footer(const std::string& status, const StatusLines& shown) {
  if (!shown.text.empty()) {
    // Cut to its room, so nothing of it reaches the version, but not at its lines' own
    // height: an underscore or a descender of the last line reaches below it.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const GlyphReach reach = glyph_reach();
    const float bottom = std::min(at.y + shown.height + reach.below, at.y + status_room(shown));
    ImGui::PushClipRect(ImVec2(at.x, at.y - reach.above), ImVec2(at.x + ImGui::GetContentRegionAvail().x, bottom), true);
    label_wrapped(shown.text, &colors::secondary);
    layout_item("label", "status", status);
    ImGui::PopClipRect();
    ImGui::SetCursorScreenPos(ImVec2(at.x, at.y + status_room(shown)));
  }
  label_colored(ORVANTA_VERSION, colors::secondary);
  layout_item("label", "version", ORVANTA_VERSION);
}

}  // namespace

void nav_panel_ui(App& app, Actions& out) {
  ImGui::Dummy(ImVec2(0, 2 - ImGui::GetStyle().ItemSpacing.y));
  const StatusLines status = status_lines(app.status_line);
  float footer_h = ImGui::GetTextLineHeightWithSpacing() + status_room(status);
  float scroll_h = std::min(ImGui::GetContentRegionAvail().y - 36.0f, ImGui::GetContentRegionAvail().y - footer_h);
  ImGui::BeginChild("nav_scroll", ImVec2(0, std::max(scroll_h, 40.0f)), false);
  nav_groups_ui(app, out);
  ImGui::EndChild();
  // The footer sits at the bottom of the panel.
  float bottom = ImGui::GetWindowContentRegionMax().y;
  float y = bottom - footer_h + ImGui::GetStyle().ItemSpacing.y;
  if (y > ImGui::GetCursorPosY()) ImGui::SetCursorPosY(y);
  draw_nav_footer(app.status_line, status);
}
