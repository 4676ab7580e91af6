// Framed areas with margins that count in the layout (ImGui has none of its own), and the
// small helpers the wallboard's panels share.
#include <algorithm>
#include <string>

#include "gui/wallboard/wallboard_panels_ui.h"
#include "gui/widgets/widgets.h"

WbFrame::WbFrame(const FrameStyle& style, ImVec2 min_content) : style_(style), min_content_(min_content) {
  ImDrawList* dl = ImGui::GetWindowDrawList();
  origin_ = ImGui::GetCursorScreenPos();
  // The background goes to a layer under the content, drawn once the content's size is known.
  splitter_.Split(dl, 2);
  splitter_.SetCurrentChannel(dl, 1);
  float inset = style_.stroke_width;
  // The stroke takes room as well as the margin: with a stroke of 1 and a left margin of 10,
  // content starts 11 to the right of the origin.
  content_start_ = ImVec2(origin_.x + inset + style_.left, origin_.y + inset + style_.top);
  ImGui::SetCursorScreenPos(content_start_);
  ImGui::BeginGroup();
}

WbFrame::~WbFrame() {
  ImGui::EndGroup();
  // EndGroup makes the whole content the last item, so its corner must be read before any other
  // item is submitted.
  ImVec2 end = ImGui::GetItemRectMax();
  end.x = std::max(end.x, content_start_.x + min_content_.x);
  end.y = std::max(end.y, content_start_.y + min_content_.y);
  float inset = style_.stroke_width;
  ImVec2 outer(end.x + style_.right + inset, end.y + style_.bottom + inset);
  ImDrawList* dl = ImGui::GetWindowDrawList();
  splitter_.SetCurrentChannel(dl, 0);
  if (style_.fill) dl->AddRectFilled(origin_, outer, to_u32(*style_.fill), style_.rounding);
  if (style_.stroke && inset > 0) {
    // AddRect centres the stroke on its path, so the path moves in by half the width to keep the
    // outline inside the area.
    float h = inset * 0.5f;
    dl->AddRect(ImVec2(origin_.x + h, origin_.y + h), ImVec2(outer.x - h, outer.y - h), to_u32(*style_.stroke),
                style_.rounding, 0, inset);
  }
  splitter_.Merge(dl);
  // Back at the origin, one Dummy covers content, margins and stroke, which is how the layout
  // comes to count them.
  ImGui::SetCursorScreenPos(origin_);
  ImGui::Dummy(ImVec2(outer.x - origin_.x, outer.y - origin_.y));
}

void vspace(float h) {
  if (h > 0) ImGui::SetCursorPosY(ImGui::GetCursorPosY() + h);
}

void centred_text(std::string_view text, FontFamily family, float size, Rgb color, float x, float width) {
  FontScope f(family, size);
  std::string shown = ui_text(text);
  float w = ImGui::CalcTextSize(shown.c_str(), shown.c_str() + shown.size()).x;
  // Text wider than its column starts at `x` and runs over on the right: in a width of 100, a text
  // of 60 starts at x + 20 and one of 120 at `x`.
  ImGui::SetCursorPosX(x + std::max(0.0f, (width - w) * 0.5f));
  ImGui::PushStyleColor(ImGuiCol_Text, to_vec4(color));
  ImGui::TextUnformatted(shown.c_str(), shown.c_str() + shown.size());
  ImGui::PopStyleColor();
}
