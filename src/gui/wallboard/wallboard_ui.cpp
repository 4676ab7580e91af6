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

constexpr float kTitleSize = 20;

// At the row's `x` (from `left`), on its line.
void place_in_row(float left, float x) {
  ImGui::SameLine(0, 0);
  ImGui::SetCursorPosX(left + x);
}

// Seen from the left: the drop-down, "Μέλη", "Αναλυτικά", the sound, the full-screen button.
void wallboard_toolbar(App& app, const Json& queues, const std::string& full, const std::vector<float>& x, float left,
                       Actions& out) {
  Config& config = app.config;
  place_in_row(left, x[4]);
  ImGui::SetNextItemWidth(QUEUE_FILTER_WIDTH);
  layout_next_combo("##wb_queues");
  if (ImGui::BeginCombo("##wb_queues", ui_text(queue_filter_text(queues, config.wb_hidden)).c_str())) {
    wallboard_queue_checkboxes(queues, config, out);
    ImGui::EndCombo();
  }
  place_in_row(left, x[3]);
  option(MEMBERS_OPTION, config.wb_members, out);
  place_in_row(left, x[2]);
  option(DETAIL_OPTION, config.wb_detail, out);
  place_in_row(left, x[1]);
  // Switching the sound on plays it once, whether or not anyone waits.
  if (option(CHIME_OPTION, config.wb_chime, out) && config.wb_chime) out.push_back(act::PlayChime{});
  if (ImGui::IsItemHovered()) {
    ImGui::BeginTooltip();
    label(CHIME_HINT);
    ImGui::EndTooltip();
  }
  place_in_row(left, x[0]);
  if (button(full)) toggle_fullscreen(app.wallboard);
}

// The heading, the age and the spinner from the left, the toolbar at the right end: the
// toolbar always stands whole in the row, then the age; the heading gives way to both (and
// where the age leaves it too little, the age and the spinner take the line under it).
void wallboard_header_ui(App& app, const LiveView& live, const Json& queues, Actions& out) {
  const ImGuiStyle& style = ImGui::GetStyle();
  const std::string full(fullscreen_button_text(app.wallboard));
  const std::string age = live.snapshot.is_null() ? std::string() : wallboard_age_text(live.age);
  const float left = ImGui::GetCursorPosX();
  HeaderRowWidths in;
  in.row = ImGui::GetContentRegionMax().x - left;
  in.spacing = style.ItemSpacing.x;
  {
    FontScope f(FontFamily::Bold, kTitleSize);
    in.title = text_width(WALLBOARD_TITLE);
    in.title_least = least_heading_width(WALLBOARD_TITLE);
  }
  in.age = age.empty() ? 0 : text_width(age);
  in.spinner = spinner_width();
  in.controls = {text_width(full) + style.FramePadding.x * 2, checkbox_width(CHIME_OPTION),
                 checkbox_width(DETAIL_OPTION), checkbox_width(MEMBERS_OPTION), QUEUE_FILTER_WIDTH};
  const HeaderRow row = wallboard_header_row(in);

  auto age_and_spinner = [&] {
    if (!age.empty()) {
      // Under the heading: on the line after the toolbar's, from the row's left.
      if (row.age_below)
        ImGui::SetCursorPosX(left + row.age_x);
      else
        place_in_row(left, row.age_x);
      ImGui::AlignTextToFramePadding();
      label_elided(age, row.age_w, &colors::subtitle);
    }
    if (live.in_flight) {
      place_in_row(left, row.spinner_x);
      spinner();
    }
  };
  label_elided(WALLBOARD_TITLE, row.title_w, FontFamily::Bold, kTitleSize);
  if (!row.age_below) age_and_spinner();
  wallboard_toolbar(app, queues, full, row.control_x, left, out);
  if (row.age_below) age_and_spinner();
}

}  // namespace

void wallboard_page_ui(App& app, Actions& out) {
  // Polling and the half-second repaint run in the frame's start for both live pages.
  LiveView live = live_view(app);
  const Json& queues = wallboard_queues(live.snapshot);
  if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) escape_pressed(app.wallboard, app.page);

  wallboard_header_ui(app, live, queues, out);
  if (!live.error.empty()) {
    label_wrapped(live.error, &colors::error);
    layout_item("label", "live_error", live.error);
  }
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
