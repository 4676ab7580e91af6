// The logged-in screen: the blue top bar, the navigation panel on the left, the central
// panel with the current page, and the floating windows (call, save, wizard, selection).
#include <imgui.h>

#include <algorithm>

#include "gui/call_detail/call_window_ui.h"
#include "gui/reports/report_page_ui.h"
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

void call_window(App& app, Actions& out) {
  CallDetailState& call = *app.call.call_detail;
  bool recording_only = call.recording_only;
  bool open = true;
  CallWindowFlags flags;
  const char* title = recording_only ? "Ηχογράφηση" : "Λεπτομέρειες κλήσης";
  ImGuiWindowFlags wf = ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoScrollbar;
  if (recording_only) {
    wf |= ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoResize;
  } else {
    ImGui::SetNextWindowSize(ImVec2(900, 560), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSizeConstraints(ImVec2(96, 32), ImVec2(FLT_MAX, FLT_MAX));
  }
  if (ImGui::Begin(title, &open, wf)) call_details_window_ui(call, app.call.player, recording_only, flags);
  ImGui::End();
  if (flags.details) call.recording_only = false;
  if (flags.play) out.push_back(act::RequestRecording{});
  if (flags.stop) out.push_back(act::StopPlayback{});
  if (flags.save) out.push_back(act::SaveRecording{});
  if (!open) out.push_back(act::CloseCallWindow{});
}

void save_window(App& app, Actions& out) {
  bool open = true;
  bool save = false;
  if (ImGui::Begin("Αποθήκευση αναφοράς", &open,
                   ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_AlwaysAutoResize))
    save = save_report_dialog_ui(app.reports, app.page);
  ImGui::End();
  if (save)
    out.push_back(act::SaveReport{});
  else if (!open)
    app.reports.save_dialog_open = false;
}

void wizard_window(App& app, Actions& out) {
  WizardState& w = *app.wizard;
  std::size_t step = std::min<std::size_t>(w.step, 5);
  // The title changes with the step; the id after ### keeps it one window.
  std::string title = "Νέα αναφορά – βήμα " + std::to_string(step + 1) + " από 6: " + wizard_step_title(step) + "###wizard";
  ImGui::SetNextWindowSize(ImVec2(620, 520), ImGuiCond_FirstUseEver);
  bool open = true;
  bool finish = false;
  if (ImGui::Begin(title.c_str(), &open, ImGuiWindowFlags_NoCollapse)) finish = wizard_window_ui(w, app.session.meta);
  ImGui::End();
  if (finish)
    out.push_back(act::FinishWizard{});
  else if (!open)
    app.wizard.reset();
}

}  // namespace

void main_ui(App& app, Actions& out) {
  const ImGuiViewport* vp = ImGui::GetMainViewport();
  ImVec2 origin = vp->WorkPos, size = vp->WorkSize;

  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  if (app.wallboard.fullscreen && app.page == Page::Wallboard) {
    panel("wallboard_full", origin, size, rgb(255, 255, 255), ImGui::GetStyle().WindowPadding,
          [&] { wallboard_page_ui(app, out); });
    ImGui::PopStyleVar(2);
    return;
  }
  float top_h = top_bar_height();
  panel("top", origin, ImVec2(size.x, top_h), rgb(28, 92, 171), ImVec2(14, 8), [&] { top_bar_ui(app, out); });
  panel("nav", ImVec2(origin.x, origin.y + top_h), ImVec2(250, size.y - top_h), rgb(244, 246, 249), ImVec2(10, 10),
        [&] { nav_panel_ui(app, out); });
  panel("central", ImVec2(origin.x + 250, origin.y + top_h), ImVec2(size.x - 250, size.y - top_h),
        rgb(255, 255, 255), ImGui::GetStyle().WindowPadding, [&] { central_panel_ui(app, out); });
  ImGui::PopStyleVar(2);

  if (app.call.call_detail) call_window(app, out);
  if (app.reports.save_dialog_open) save_window(app, out);
  if (app.wizard) wizard_window(app, out);
  if (app.reports.queue_picker_open) selection_window(app.reports, app.session.meta, false);
  if (app.reports.agent_picker_open) selection_window(app.reports, app.session.meta, true);
}
