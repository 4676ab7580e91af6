#include "gui/widgets/widgets.h"

#include <imgui_internal.h>

#include <cmath>
#include <string>

namespace {
bool g_animating = false;
void text_raw(const std::string& s) { ImGui::TextUnformatted(s.c_str(), s.c_str() + s.size()); }
}  // namespace

void label(std::string_view text) { text_raw(ui_text(text)); }

void label_colored(std::string_view text, const ImVec4& color) {
  ImGui::PushStyleColor(ImGuiCol_Text, color);
  text_raw(ui_text(text));
  ImGui::PopStyleColor();
}

void label_styled(std::string_view text, FontFamily family, float size, const ImVec4* color) {
  FontScope f(family, size);
  if (color) ImGui::PushStyleColor(ImGuiCol_Text, *color);
  text_raw(ui_text(text));
  if (color) ImGui::PopStyleColor();
}

void label_wrapped(std::string_view text, const ImVec4* color) {
  if (color) ImGui::PushStyleColor(ImGuiCol_Text, *color);
  // Wrap where the caller asked (a card's column), else at the window's edge.
  bool own_wrap = ImGui::GetCurrentWindow()->DC.TextWrapPos < 0.0f;
  if (own_wrap) ImGui::PushTextWrapPos(0.0f);
  text_raw(ui_text(text));
  if (own_wrap) ImGui::PopTextWrapPos();
  if (color) ImGui::PopStyleColor();
}

void bold_text(std::string_view text, float size, const ImVec4* color) {
  label_styled(text, FontFamily::Bold, size, color);
}

bool button(std::string_view text, ImVec2 size) { return ImGui::Button(ui_text(text).c_str(), size); }

void spinner(float radius) {
  ImVec2 pos = ImGui::GetCursorScreenPos();
  float h = ImGui::GetFrameHeight();
  ImVec2 c(pos.x + radius + 2, pos.y + h * 0.5f);
  ImGui::Dummy(ImVec2(radius * 2 + 4, h));
  float t = static_cast<float>(ImGui::GetTime());
  ImDrawList* dl = ImGui::GetWindowDrawList();
  float start = t * 6.0f;
  dl->PathClear();
  for (int i = 0; i <= 24; ++i) {
    float a = start + static_cast<float>(i) / 24.0f * 4.2f;
    dl->PathLineTo(ImVec2(c.x + std::cos(a) * radius, c.y + std::sin(a) * radius));
  }
  dl->PathStroke(ImGui::GetColorU32(ImGuiCol_ButtonActive, 1.0f) | IM_COL32(0, 0, 0, 255), 0, 2.5f);
  g_animating = true;  // keep it turning
}

bool take_animation_request() {
  bool a = g_animating;
  g_animating = false;
  return a;
}

void hover_hand(std::string_view tooltip) {
  if (!ImGui::IsItemHovered()) return;
  ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
  if (!tooltip.empty()) {
    ImGui::BeginTooltip();
    label(tooltip);
    ImGui::EndTooltip();
  }
}

void hover_border(ImU32 color) {
  if (!ImGui::IsItemHovered()) return;
  ImGui::GetWindowDrawList()->AddRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), color,
                                      ImGui::GetStyle().FrameRounding, 0, 1.0f);
}

Card::Card(float margin, float rounding, ImU32 fill, ImU32 border)
    : margin_(margin), rounding_(rounding), fill_(fill), border_(border) {
  ImDrawList* dl = ImGui::GetWindowDrawList();
  dl->ChannelsSplit(2);
  dl->ChannelsSetCurrent(1);
  ImGui::BeginGroup();
}

Card::~Card() {
  ImGui::EndGroup();
  ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
  a.x -= margin_;
  a.y -= margin_;
  b.x += margin_;
  b.y += margin_;
  ImDrawList* dl = ImGui::GetWindowDrawList();
  dl->ChannelsSetCurrent(0);
  dl->AddRectFilled(a, b, fill_, rounding_);
  dl->AddRect(a, b, border_, rounding_);
  dl->ChannelsMerge();
}
