// The live page, in the order of a frame: header, toolbar, lines, then the right panel
// and the grid, then the extension window and its confirmation. Actions leave in the
// order they were made: the right panel's first, then the windows'.
#include "gui/live/live_page_ui.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include "app/live/extension_window.h"
#include "app/live/extensions_grid.h"
#include "app/live/live.h"
#include "app/live/live_page.h"
#include "app/live/side_panel.h"
#include "gui/live/call_actions_ui.h"
#include "gui/live/extensions_grid_ui.h"
#include "gui/live/live_draw_ui.h"
#include "gui/live/side_panel_ui.h"
#include "gui/widgets/widgets.h"
#include "gui/widgets/layout_ui.h"

namespace {
namespace lpt = live_page_text;
namespace lpg = live_page_geometry;

// The window's title is server text: the title bar shows it as text (never parsed for
// "##"), the window's id stays fixed.
void draw_title_text(const std::string& title) {
  ImGuiWindow* w = ImGui::GetCurrentWindow();
  ImRect bar = w->TitleBarRect();
  const ImGuiStyle& s = ImGui::GetStyle();
  float close = ImGui::GetFrameHeight();
  ImVec4 clip(bar.Min.x + s.FramePadding.x, bar.Min.y, bar.Max.x - close - s.FramePadding.x, bar.Max.y);
  ImVec2 pos(bar.Min.x + s.FramePadding.x, bar.Min.y + s.FramePadding.y);
  std::string text = ui_text(title);
  w->DrawList->PushClipRect(ImVec2(bar.Min.x, bar.Min.y), ImVec2(bar.Max.x, bar.Max.y), false);
  draw_list_text(w->DrawList, ImGui::GetFont(), ImGui::GetFontSize(), pos, ImGui::GetColorU32(ImGuiCol_Text), text, clip);
  w->DrawList->PopClipRect();
}

void extension_windows(App& app, const Json& snapshot, bool allowed, Actions& out) {
  LiveState& l = app.live;
  const Json* ext = selected_extension_object(l, snapshot);
  if (!ext) return;  // gone from the snapshot: window and confirmation close together
  std::string number = *l.selected_extension;
  double age = live_age(l, Clock::now());
  WindowSlots slots;

  const float middle = ImGui::GetMainViewport()->WorkSize.x * 0.5f;
  // Its height follows its calls.
  place_floating_window("###live_extension", {middle - kExtensionWindowWidth * 0.5f, 120, kExtensionWindowWidth, 0});
  bool open = true;
  bool shown = ImGui::Begin("###live_extension", &open, ImGuiWindowFlags_NoCollapse);
  draw_title_text(extension_window_title(number, *ext));
  if (shown) call_actions_ui(call_rows(*ext, number, age), allowed, number, app.config.my_ext, l.transfer_target, slots);
  ImGui::End();
  keep_floating_window_inside("###live_extension");
  if (slots.hangup) l.pending_hangup = std::move(slots.hangup);

  if (l.pending_hangup) {
    PendingHangup pending = *l.pending_hangup;
    bool still_open = true;
    const std::string title = ui_text(ext_window_text::confirm_title);
    place_floating_window(title.c_str(), {middle - 120, 320, 0, 0});
    if (ImGui::Begin(title.c_str(), &still_open, ImGuiWindowFlags_NoCollapse))
      confirm_window_closure(pending, slots.action, still_open);
    ImGui::End();
    keep_floating_window_inside(title.c_str());
    if (!still_open) l.pending_hangup.reset();
  }
  if (slots.action) out.push_back(act::SendLiveAction{std::move(*slots.action)});
  if (!open) close_extension_window(l);
}
}  // namespace

void live_header_ui(const Json& snapshot, double age, bool in_flight) {
  bold_text(lpt::heading, lpg::heading_size);
  ImGui::SameLine();
  ImVec4 subtitle = to_vec4(live_colors::subtitle);
  label_colored(live_header_line(snapshot, age), subtitle);
  if (in_flight) {
    ImGui::SameLine();
    spinner(6);
  }
}

bool live_toolbar_ui(Config& config, bool& only_in_call, std::string& search, bool can_act) {
  ImGui::AlignTextToFramePadding();
  label(lpt::search_icon);
  ImGui::SameLine();
  ImGui::SetNextItemWidth(lpg::search_w);
  ImGui::InputTextWithHint("##live_search", std::string(lpt::search_hint).c_str(), &search);
  layout_item("input", "##live_search", search);
  ImGui::SameLine();
  ImGui::Checkbox(std::string(lpt::only_in_call).c_str(), &only_in_call);
  layout_item("check", lpt::only_in_call);
  ImGui::SameLine();
  bool changed = false;
  if (can_act) {
    ImGui::SeparatorEx(ImGuiSeparatorFlags_Vertical);
    ImGui::SameLine();
    label(lpt::my_ext);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(lpg::my_ext_w);
    changed = ImGui::InputText("##my_ext", &config.my_ext);
    layout_item("input", "##my_ext", config.my_ext);
  } else {
    // Wrapped at the page's edge, beside the controls before it.
    ImVec4 hint = to_vec4(live_colors::hint);
    FontScope small(FontFamily::Proportional, lpg::small_size);
    label_wrapped(lpt::view_only, &hint);
    layout_item("label", lpt::view_only);
  }
  return changed;
}

void live_right_panel(const Json& snapshot, double age, bool can_act, std::optional<LiveCallAction>& action) {
  live_side_panel_ui(side_panel(snapshot, age), can_act, action);
}

void live_page_ui(App& app, Actions& out) {
  // The poll and the 0.5 s repaint ran in frame_begin; results are applied only there,
  // so the snapshot stays the same while this frame draws.
  LiveState& l = app.live;
  const Json& snapshot = l.live_snapshot;
  double age = live_age(l, Clock::now());
  bool allowed = can_act(app.session.meta);

  live_header_ui(snapshot, age, l.live_in_flight);
  if (live_toolbar_ui(app.config, l.live_only_in_call, l.live_search, allowed)) out.push_back(act::SaveOwnExtension{});
  // A poll's failure and a call action's are lines of their own: either may be on screen
  // while the other comes and goes.
  auto error_line = [](const char* name, const std::string& text) {
    if (text.empty()) return;
    label_colored(text, to_vec4(live_colors::error));
    layout_item("label", name, text);
  };
  error_line("live_error", l.live_error);
  error_line("live_action_error", l.live_action_error);
  if (!l.live_info.empty()) {
    label_colored(l.live_info, to_vec4(live_colors::info));
    layout_item("label", "live_info", l.live_info);
  }
  ImGui::Separator();
  if (snapshot.is_null()) {
    spinner();
    return;
  }

  ImVec2 avail = ImGui::GetContentRegionAvail();
  ImVec2 start = ImGui::GetCursorPos();
  float panel_w = side_panel_geometry::width;
  float gap = ImGui::GetStyle().ItemSpacing.x;
  std::optional<LiveCallAction> panel_action;
  ImGui::SetCursorPos(ImVec2(start.x + std::max(0.0f, avail.x - panel_w), start.y));
  ImGui::BeginChild("live_right", ImVec2(panel_w, avail.y), false);
  live_right_panel(snapshot, age, allowed, panel_action);
  ImGui::EndChild();

  ImGui::SetCursorPos(start);
  std::optional<std::string> clicked;
  ImGui::BeginChild("live_ext", ImVec2(std::max(1.0f, avail.x - panel_w - gap), avail.y), false);
  extensions_grid_ui(grid_tiles(snapshot, l.live_only_in_call, l.live_search, age), allowed, clicked);
  ImGui::EndChild();

  if (panel_action) out.push_back(act::SendLiveAction{std::move(*panel_action)});
  if (clicked) l.selected_extension = std::move(clicked);
  if (l.selected_extension) extension_windows(app, snapshot, allowed, out);
}
