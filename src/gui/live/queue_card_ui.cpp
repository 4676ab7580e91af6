// A department card: header with the waiting count, the waiting callers, the members
// with their state dot and pause button, today's figures.
#include "gui/live/queue_card_ui.h"

#include <imgui.h>

#include <algorithm>
#include <string>

#include "app/live/action_bodies.h"
#include "app/live/extension_window.h"
#include "gui/live/live_draw_ui.h"
#include "gui/widgets/widgets.h"
#include "gui/widgets/layout_ui.h"
#include "model/table_layout.h"

namespace {
namespace cg = card_geometry;
constexpr float kBodySize = 14;  // the default text size

std::string_view pause_text(bool paused) {
  return paused ? ext_window_text::resume_button : ext_window_text::pause_button;
}

}  // namespace

// Measuring switches fonts, so queue_card_ui calls this once per card and hands the result to its
// rows. A button's width is its text plus the frame padding on both sides, as SmallButton lays it
// out.
CardMetrics card_metrics() {
  float pad = ImGui::GetStyle().FramePadding.x * 2;
  return {text_height(FontFamily::Proportional, kBodySize), text_height(FontFamily::Proportional, cg::small_size),
          text_height(FontFamily::Bold, cg::header_size),
          text_width(ext_window_text::pause_button, FontFamily::Proportional, kBodySize) + pad,
          text_width(ext_window_text::resume_button, FontFamily::Proportional, kBodySize) + pad};
}

// `paused` is the member's present state, so the button offers the opposite. `action` is written
// only on a click; otherwise it keeps what it held before.
void member_pause_button(bool paused, std::optional<LiveCallAction>& action, const Json& queue, const Json& member) {
  std::string text = ui_text(pause_text(paused)) + "##pause";
  if (ImGui::SmallButton(text.c_str())) action = pause_action(paused, queue, member);
  layout_item("button", std::string(pause_text(paused)) + "##pause");
}

void queue_waiting_label(const QueueCard& card) { label_colored(card.waiting_text, to_vec4(card.waiting_color)); }

void queue_card_header_ui(const QueueCard& card, float right, const CardMetrics& mx) {
  float bold_h = mx.bold_h, body_h = mx.body_h;
  CentredRow row(std::max(bold_h, body_h));
  float count_w = text_width(card.waiting_text, FontFamily::Proportional, kBodySize);
  float spacing = ImGui::GetStyle().ItemSpacing.x;
  row.next(bold_h);
  {
    ClipRight clip(right - count_w - spacing);  // a long name never hides the count
    bold_text(card.header, cg::header_size);
  }
  // The name's clip has ended by here, so the count isn't cut at the name's limit.
  row.next_at_right(body_h, right, count_w);
  queue_waiting_label(card);
}

void queue_member_row_ui(const CardMemberRow& m, const Json& queue, bool can_act, std::optional<LiveCallAction>& action,
                         float right, const CardMetrics& mx) {
  float body_h = mx.body_h, small_h = mx.small_h;
  float row_h = std::max({cg::dot_box, body_h, small_h});  // a small button is one body line high
  // Tested at the cursor, so before CentredRow moves it. The Dummy advances by row_h plus the item
  // spacing, just as CentredRow's end does, so the scroll height stays the same whether a row is
  // drawn or not.
  if (!ImGui::IsRectVisible(ImVec2(1, row_h))) {
    ImGui::Dummy(ImVec2(0, row_h));  // scrolled out of view: only its place
    return;
  }
  CentredRow row(row_h);

  float button_w = m.paused ? mx.resume_w : mx.pause_w;
  // With right 290, a button of 60 and spacing 8, the texts end at 222; without the button they
  // may run to 290.
  float text_right = can_act ? right - button_w - ImGui::GetStyle().ItemSpacing.x : right;

  row.next(cg::dot_box);
  ImVec2 p = ImGui::GetCursorScreenPos();
  // The circle goes straight to the draw list and takes no room, so the Dummy reserves its box; p
  // is read first because the Dummy moves the cursor.
  ImGui::Dummy(ImVec2(cg::dot_box, cg::dot_box));
  ImGui::GetWindowDrawList()->AddCircleFilled(ImVec2(p.x + cg::dot_box * 0.5f, p.y + cg::dot_box * 0.5f),
                                              cg::dot_radius, to_u32(m.state.color), 20);
  {
    ClipRight clip(text_right);  // a long name never hides the button
    row.next(body_h);
    // The state label stays whole: the name and extension take the room it leaves, elided.
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const float state_w = text_width(m.state_line, FontFamily::Proportional, cg::small_size);
    // Read after row.next, when the cursor is at the name's start. With text_right 222, a start at
    // 40, spacing 8 and a state 50 wide, the name gets 124: it ends by 164 and the state fits from
    // 172 to 222. Too little room gives 0, not a negative width.
    const float name_room = std::max(0.0f, text_right - ImGui::GetCursorScreenPos().x - spacing - state_w);
    label(elide_text(m.name_line, name_room,
                     [](std::string_view s) { return text_width(s, FontFamily::Proportional, kBodySize); }));
    row.next(small_h);
    ImVec4 subtitle = to_vec4(live_colors::subtitle);
    label_styled(m.state_line, FontFamily::Proportional, cg::small_size, &subtitle);
  }
  if (!can_act) return;
  row.next(body_h);
  // next() has set the line and the height; x is then set outright, so the buttons of all rows end
  // at `right` whatever their texts' lengths.
  ImGui::SetCursorScreenPos(ImVec2(right - button_w, ImGui::GetCursorScreenPos().y));
  member_pause_button(m.paused, action, queue, *m.member);
}

void queue_card_ui(const QueueCard& card, bool can_act, std::optional<LiveCallAction>& action) {
  // Declared first, so destroyed last: its background is sized after today's line is laid out.
  LiveFrame frame(cg::margin_x, cg::margin_y, cg::rounding, card.fill, live_colors::card_stroke);
  float right = frame.inner_right();
  CardMetrics mx = card_metrics();
  queue_card_header_ui(card, right, mx);
  ImVec4 waiting = to_vec4(live_colors::error);
  for (const auto& line : card.caller_lines) label_wrapped(line, &waiting);
  for (std::size_t i = 0; i < card.members.size(); ++i) {
    // Rows repeat the same button text, so the index keeps their ImGui ids apart.
    ImGui::PushID(static_cast<int>(i));
    queue_member_row_ui(card.members[i], *card.queue, can_act, action, right, mx);
    ImGui::PopID();
  }
  ImVec4 hint = to_vec4(live_colors::hint);
  wrapped_label(card.today_line, cg::small_size, &hint);
}
