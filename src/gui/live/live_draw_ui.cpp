/*
 * Places, clips and measures what the live panels draw, mostly through objects that push ImGui
 * state when made and pop it when destroyed. LiveFrame lets its contents be laid out first, then
 * measures them and paints the background beneath. CentredRow works out each item's y from the
 * row's top, and ClipRight narrows the clip for a scope. These objects must end in the reverse
 * order of their making, as nested C++ scopes do.
 */
#include "gui/live/live_draw_ui.h"

#include <algorithm>
#include <cfloat>
#include <string>

#include "gui/widgets/widgets.h"

LiveFrame::LiveFrame(float margin_x, float margin_y, float rounding, Rgb fill, Rgb stroke)
    : dl_(ImGui::GetWindowDrawList()),
      start_(ImGui::GetCursorScreenPos()),
      margin_(margin_x, margin_y),
      width_(std::max(ImGui::GetContentRegionAvail().x, 2 * margin_x)),
      rounding_(rounding),
      fill_(fill),
      stroke_(stroke) {
  // The height is known only after the contents are laid out, so they go to channel 1 and channel
  // 0 waits for the background. A draw list can't be split twice: one frame must end before
  // another starts in the same window.
  dl_->ChannelsSplit(2);
  dl_->ChannelsSetCurrent(1);
  // Wrap positions are relative to the window's scrolled content, so the screen x is converted.
  ImGui::PushTextWrapPos(inner_right() - ImGui::GetWindowPos().x + ImGui::GetScrollX());
  ImGui::PushClipRect(ImVec2(-FLT_MAX, -FLT_MAX), ImVec2(inner_right(), FLT_MAX), true);
  ImGui::SetCursorScreenPos(ImVec2(start_.x + margin_.x, start_.y + margin_.y));
  ImGui::BeginGroup();
}

LiveFrame::~LiveFrame() {
  ImGui::EndGroup();
  ImGui::PopClipRect();
  ImGui::PopTextWrapPos();
  // Still the group's rectangle: the two pops submit no item.
  ImVec2 content_max = ImGui::GetItemRectMax();
  ImVec2 end(start_.x + width_, content_max.y + margin_.y);
  dl_->ChannelsSetCurrent(0);
  dl_->AddRectFilled(start_, end, to_u32(fill_), rounding_);
  dl_->AddRect(start_, end, to_u32(stroke_), rounding_, 0, 1.0f);
  dl_->ChannelsMerge();
  // The frame, margins included, is the item the layout goes on from.
  ImGui::SetCursorScreenPos(start_);
  ImGui::Dummy(ImVec2(end.x - start_.x, end.y - start_.y));
}

ClipRight::ClipRight(float right) { ImGui::PushClipRect(ImVec2(-FLT_MAX, -FLT_MAX), ImVec2(right, FLT_MAX), true); }
ClipRight::~ClipRight() { ImGui::PopClipRect(); }

void wrapped_label(std::string_view text, float size, const ImVec4* color) {
  FontScope f(FontFamily::Proportional, size);
  label_wrapped(text, color);
}

CentredRow::CentredRow(float height)
    : top_(ImGui::GetCursorScreenPos().y), height_(height), x0_(ImGui::GetCursorScreenPos().x) {
  ImGui::PushTextWrapPos(-1.0f);  // a row's texts stay on its line
}

CentredRow::~CentredRow() {
  ImGui::PopTextWrapPos();
  ImGui::SetCursorScreenPos(ImVec2(x0_, top_ + height_ + ImGui::GetStyle().ItemSpacing.y));
}

void CentredRow::next(float item_height) {
  if (!first_) ImGui::SameLine();
  first_ = false;
  // With top_ 100, height_ 20 and an item 14 high, y is 103.
  ImGui::SetCursorScreenPos(ImVec2(ImGui::GetCursorScreenPos().x, top_ + (height_ - item_height) * 0.5f));
}

void CentredRow::next_at_right(float item_height, float right, float width) {
  next(item_height);
  float x = std::max(ImGui::GetCursorScreenPos().x, right - width);
  ImGui::SetCursorScreenPos(ImVec2(x, ImGui::GetCursorScreenPos().y));
}

void draw_list_text(ImDrawList* dl, ImFont* font, float size, ImVec2 pos, ImU32 color, const std::string& text,
                    const ImVec4& clip) {
  const char* end = text.c_str() + text.size();
  dl->AddText(font, size, pos, color, text.c_str(), end, 0.0f, &clip);
}

float text_width(std::string_view text, FontFamily family, float size) {
  FontScope f(family, size);
  std::string t = ui_text(text);
  return ImGui::CalcTextSize(t.c_str(), t.c_str() + t.size()).x;
}

float text_height(FontFamily family, float size) {
  FontScope f(family, size);
  return ImGui::GetTextLineHeight();
}
