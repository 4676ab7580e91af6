// The wallboard page's frame: the header with the snapshot's age and the toolbar at its
// right end, the error line, then the spinner, the empty text or the grid.
#include "gui/wallboard/wallboard_ui.h"

#include <imgui.h>

#include <string>
#include <vector>

#include "app/live/live.h"
#include "app/wallboard/wallboard_page.h"
#include "gui/wallboard/wallboard_panels_ui.h"
#include "gui/widgets/style.h"
#include "gui/widgets/widgets.h"
#include "model/format.h"
#include "gui/widgets/layout_ui.h"

namespace {

// What the page reads of the live state, in one place.
struct LiveView {
  const Json& snapshot;
  double age;
  bool in_flight;
  const std::string& error;
};

LiveView live_view(const App& app) {
  const LiveState& l = app.live;
  return {l.live_snapshot, live_age(l, Clock::now()), l.live_in_flight, l.live_error};
}

float text_width(std::string_view text) {
  std::string shown = ui_text(text);
  return ImGui::CalcTextSize(shown.c_str(), shown.c_str() + shown.size()).x;
}
float checkbox_width(std::string_view text) {
  return ImGui::GetFrameHeight() + ImGui::GetStyle().ItemInnerSpacing.x + text_width(text);
}

// One department's line in the drop-down; the text is the server's, so it is drawn beside
// an unlabelled box (and toggles it too).
bool queue_checkbox(const std::string& text, bool& shown) {
  bool changed = ImGui::Checkbox("##shown", &shown);
  layout_item("check", "##shown", text);
  ImGui::SameLine(0, ImGui::GetStyle().ItemInnerSpacing.x);
  label(text);
  if (ImGui::IsItemClicked()) {
    shown = !shown;
    changed = true;
  }
  return changed;
}

void wallboard_queue_checkboxes(const Json& queues, Config& config, Actions& out) {
  std::size_t i = 0;
  for (const auto& q : as_list(queues)) {
    ImGui::PushID(static_cast<int>(i++));
    bool shown = queue_is_visible(config.wb_hidden, q);
    if (queue_checkbox(queue_choice_text(q), shown)) {
      set_queue_shown(config.wb_hidden, json_text(member(q, "queue")), shown);
      out.push_back(act::SaveWallboardChoices{});
    }
    ImGui::PopID();
  }
}

bool option(std::string_view text, bool& value, Actions& out) {
  const bool changed = ImGui::Checkbox(ui_text(text).c_str(), &value);
  layout_item("check", text);
  if (!changed) return false;
  out.push_back(act::SaveWallboardChoices{});
  return true;
}

// Seen from the left: the drop-down, "Μέλη", "Αναλυτικά", the sound, the full-screen button.
void wallboard_toolbar(App& app, const Json& queues, float left_limit, Actions& out) {
  Config& config = app.config;
  std::string full = std::string(fullscreen_button_text(app.wallboard));
  const ImGuiStyle& style = ImGui::GetStyle();
  std::vector<float> widths = {text_width(full) + style.FramePadding.x * 2, checkbox_width(CHIME_OPTION),
                               checkbox_width(DETAIL_OPTION), checkbox_width(MEMBERS_OPTION), QUEUE_FILTER_WIDTH};
  std::vector<float> x = right_to_left(ImGui::GetContentRegionMax().x, widths, style.ItemSpacing.x);
  // When the row is too narrow the toolbar moves right rather than over the heading.
  float shift = std::max(0.0f, left_limit - x.back());
  auto place = [&](std::size_t i) {
    ImGui::SameLine(0, 0);
    ImGui::SetCursorPosX(x[i] + shift);
  };

  place(4);
  ImGui::SetNextItemWidth(QUEUE_FILTER_WIDTH);
  layout_next_combo("##wb_queues");
  if (ImGui::BeginCombo("##wb_queues", ui_text(queue_filter_text(queues, config.wb_hidden)).c_str())) {
    wallboard_queue_checkboxes(queues, config, out);
    ImGui::EndCombo();
  }
  place(3);
  option(MEMBERS_OPTION, config.wb_members, out);
  place(2);
  option(DETAIL_OPTION, config.wb_detail, out);
  place(1);
  // Switching the sound on plays it once, whether or not anyone waits.
  if (option(CHIME_OPTION, config.wb_chime, out) && config.wb_chime) out.push_back(act::PlayChime{});
  if (ImGui::IsItemHovered()) {
    ImGui::BeginTooltip();
    label(CHIME_HINT);
    ImGui::EndTooltip();
  }
  place(0);
  if (button(full)) toggle_fullscreen(app.wallboard);
}

void wallboard_header_ui(App& app, const LiveView& live, const Json& queues, Actions& out) {
  bold_text(WALLBOARD_TITLE, 20);
  if (!live.snapshot.is_null()) {
    ImGui::SameLine();
    ImGui::AlignTextToFramePadding();
    label_colored(wallboard_age_text(live.age), colors::subtitle);
  }
  if (live.in_flight) {
    ImGui::SameLine();
    spinner();
  }
  float left_limit = ImGui::GetItemRectMax().x - ImGui::GetWindowPos().x + ImGui::GetStyle().ItemSpacing.x;
  wallboard_toolbar(app, queues, left_limit, out);
}

}  // namespace

void wallboard_page_ui(App& app, Actions& out) {
  // Polling and the half-second repaint run in the frame's start for both live pages.
  LiveView live = live_view(app);
  const Json& queues = wallboard_queues(live.snapshot);
  if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) escape_pressed(app.wallboard, app.page);

  wallboard_header_ui(app, live, queues, out);
  if (!live.error.empty()) label_wrapped(live.error, &colors::error);
  ImGui::Separator();
  if (live.snapshot.is_null()) {
    spinner();
    return;
  }
  std::vector<QueueSummary> summaries = wallboard_summaries(queues, app.config.wb_hidden, live.age);
  if (summaries.empty()) {
    label_colored(WALLBOARD_EMPTY, colors::secondary);
    return;
  }
  ImGui::BeginChild("wb_scroll", ImVec2(0, 0), false);
  if (app.demo && app.demo->demo_scroll > 0) ImGui::SetScrollY(app.demo->demo_scroll);
  wallboard_grid_ui(summaries, app.config, queues, live.snapshot, live.age);
  ImGui::EndChild();
}
