// The logged-in screen: the blue top bar, the navigation panel on the left, the central
// panel with the current page, and the floating windows (call, save, wizard, selection).
#include <imgui.h>

#include <algorithm>

#include "app/wallboard/wallboard_page.h"
#include "gui/call_detail/call_window_ui.h"
#include "gui/reports/report_page_ui.h"
#include "gui/reports/save_report_ui.h"
#include "gui/shell/shell_ui.h"
#include "gui/wallboard/wallboard_ui.h"
#include "gui/widgets/style.h"
#include "gui/widgets/widgets.h"
#include "gui/wizard/wizard_ui.h"

namespace {
constexpr ImGuiWindowFlags kPanelFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus;

float top_bar_height() {
  // One row of the standard row height (or the 18-point title, if taller), 8 above and below.
  float row = std::max(ImGui::GetFrameHeight(), 18.0f * 1.2f);
  return std::max(20.0f, row) + 16.0f;
}

template <class Body>
void panel(const char* id, ImVec2 pos, ImVec2 size, ImVec4 fill, ImVec2 padding, Body body) {
  ImGui::SetNextWindowPos(pos);
  ImGui::SetNextWindowSize(size);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, fill);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, padding);
  ImGui::Begin(id, nullptr, kPanelFlags);
  body();
  ImGui::End();
  ImGui::PopStyleVar();
  ImGui::PopStyleColor();
}

}  // namespace

void main_ui(App& app, Actions& out) {
  const ImGuiViewport* vp = ImGui::GetMainViewport();
  ImVec2 origin = vp->WorkPos, size = vp->WorkSize;

  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  // Full screen: the wallboard alone, and nothing else of the logged-in screen runs.
  if (wallboard_fills_window(app.wallboard, app.page)) {
    panel("wallboard_full", origin, size, to_vec4(palette::white), ImGui::GetStyle().WindowPadding,
          [&] { wallboard_page_ui(app, out); });
    ImGui::PopStyleVar(2);
    return;
  }
  float top_h = top_bar_height();
  panel("top", origin, ImVec2(size.x, top_h), to_vec4(palette::info), ImVec2(14, 8), [&] { top_bar_ui(app, out); });
  panel("nav", ImVec2(origin.x, origin.y + top_h), ImVec2(250, size.y - top_h), to_vec4(palette::nav_fill), ImVec2(10, 10),
        [&] { nav_panel_ui(app, out); });
  panel("central", ImVec2(origin.x + 250, origin.y + top_h), ImVec2(size.x - 250, size.y - top_h),
        to_vec4(palette::white), ImGui::GetStyle().WindowPadding, [&] { central_panel_ui(app, out); });
  ImGui::PopStyleVar(2);

  // The floating windows, each while its state is present.
  call_window_ui(app, out);
  save_report_window_ui(app, out);
  wizard_ui(app, out);
  report_windows_ui(app, out);
}
