// The extension window's body and the hang-up confirmation.
#include "gui/live/call_actions_ui.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include "app/live/action_bodies.h"
#include "gui/live/live_draw_ui.h"
#include "gui/widgets/widgets.h"
#include "gui/widgets/layout_ui.h"

namespace {
namespace xt = ext_window_text;
constexpr float kSmallSize = 11;

// A button whose text is red.
bool red_button(std::string_view text, const char* id) {
  // The colour is pushed for this button alone and must be popped before returning, or everything
  // drawn later would be red.
  ImGui::PushStyleColor(ImGuiCol_Text, to_vec4(live_colors::error));
  bool clicked = ImGui::Button((ui_text(text) + id).c_str());
  layout_item("button", std::string(text) + id);
  ImGui::PopStyleColor();
  return clicked;
}
}  // namespace

void hangup_action_row(const CallRow& row, WindowSlots& slots) {
  // Replaces a hang-up already waiting; nothing is sent before the confirmation.
  if (red_button(xt::hangup_button, "##hangup")) slots.hangup = row.hangup;
}

// Measures the text after ui_text, as it is drawn, and in the current font, so call it under the
// font used for drawing.
float action_text_width(std::string_view text) {
  const std::string t = ui_text(text);
  return ImGui::CalcTextSize(t.data(), t.data() + t.size()).x;
}

// The rows go on below when the window is too narrow for them: none of it past its edge.
void transfer_action_row(const CallRow& row, std::string& transfer_target, WindowSlots& slots) {
  // Each wrap.next call comes just before its item and gets that item's width; a wrong width would
  // break the line in the wrong place.
  WrapRow wrap;
  wrap.next(action_text_width(xt::transfer_label));
  label(xt::transfer_label);
  wrap.next(kTransferFieldWidth);
  ImGui::SetNextItemWidth(kTransferFieldWidth);
  ImGui::InputText("##transfer", &transfer_target);
  layout_item("input", "##transfer", transfer_target);
  wrap.next(button_width(xt::transfer_button));
  // Checked after the input, so text typed in this frame already counts. All call rows share the
  // one target string, but each button transfers its own row's channel.
  ImGui::BeginDisabled(!transfer_enabled(transfer_target));
  if (button(std::string(xt::transfer_button) + "##transfer_go")) slots.action = transfer_action(row.transfer_channel, transfer_target);
  ImGui::EndDisabled();
}

void spy_action_row(const std::string& number, const std::string& my_ext, WindowSlots& slots) {
  WrapRow wrap;
  const std::string text = spy_row_label(my_ext);
  wrap.next(action_text_width(text));
  label(text);
  bool enabled = spy_enabled(my_ext);
  for (const auto& m : kSpyModes) {
    wrap.next(button_width(m.button));
    ImGui::BeginDisabled(!enabled);
    // The mode is passed as a begin and end pointer, so it needs no terminating zero. It keeps the
    // ids of the listen buttons apart.
    ImGui::PushID(m.mode.data(), m.mode.data() + m.mode.size());
    if (button(std::string(m.button) + "##spy")) slots.action = spy_action(my_ext, number, m.mode);
    ImGui::PopID();
    ImGui::EndDisabled();
    // Tests the button just drawn; the flag lets the tooltip explain a mode even while its button
    // is disabled.
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) {
      ImGui::BeginTooltip();
      label(m.hover);
      ImGui::EndTooltip();
    }
  }
}

// Draws one block per call and leaves the clicks in `slots` for the caller. Transfer and listen
// share the action slot, so a later write in the same frame replaces an earlier one.
void call_actions_ui(const std::vector<CallRow>& rows, bool can_act, const std::string& number,
                     const std::string& my_ext, std::string& transfer_target, WindowSlots& slots) {
  if (rows.empty()) {
    label(xt::no_call);
    return;
  }
  ImVec4 hint = to_vec4(live_colors::hint);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Every block uses the same widget ids, such as ##hangup, so the row index must separate them.
    ImGui::PushID(static_cast<int>(i));
    bold_text(rows[i].line, 14);
    if (can_act) {
      hangup_action_row(rows[i], slots);
      transfer_action_row(rows[i], transfer_target, slots);
      spy_action_row(number, my_ext, slots);
      {
        FontScope small(FontFamily::Proportional, kSmallSize);
        label_wrapped(xt::spy_hint, &hint);
      }
      ImGui::Separator();
    }
    ImGui::PopID();
  }
}

// Yes fills `action` and closes; cancel only closes and leaves `action` as it was.
void hangup_confirm_ui(const std::string& channel, std::optional<LiveCallAction>& action, bool& open) {
  if (red_button(xt::confirm_yes, "##yes")) {
    action = hangup_action(channel);
    open = false;
  }
  ImGui::SameLine();
  if (button(std::string(xt::confirm_cancel) + "##no")) open = false;
}

// The hang-up uses the channel held in `pending`, the same object the question is made from, and
// not the current call rows.
void confirm_window_closure(const PendingHangup& pending, std::optional<LiveCallAction>& action, bool& open) {
  label(confirm_question(pending));
  hangup_confirm_ui(pending.channel, action, open);
}
