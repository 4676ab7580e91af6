// The logged-in screen: the blue top bar, the navigation panel on the left, the central
// panel with the current page, and the floating windows (call, save, wizard, selection).
#include <imgui.h>

#include <algorithm>

#include "call_detail/call_window_ui.h"
#include "call_detail/recording.h"
#include "main/central.h"
#include "main/shell_ui.h"
#include "platform/platform.h"
#include "reports/report_page_ui.h"
#include "reports/report_run.h"
#include "ui/style.h"
#include "ui/widgets.h"
#include "wallboard/wallboard_ui.h"
#include "wizard/wizard_ui.h"

namespace {
// NoBringToFrontOnFocus keeps a clicked panel from rising above the floating windows.
constexpr ImGuiWindowFlags kPanelFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus;

// With a frame height of 19 the title decides: 18 * 1.2 = 21.6, plus 16 gives 37.6. The 16 must
// match the vertical padding of 8 that main_ui passes for the "top" panel.
float top_bar_height() {
  // One row of the standard row height (or the 18-point title, if taller), 8 above and below.
  float row = std::max(ImGui::GetFrameHeight(), 18.0f * 1.2f);
  return std::max(20.0f, row) + 16.0f;
}

// Begin's result is ignored because End has to follow it either way. The colour and padding stay
// pushed while body runs and are popped in reverse order afterwards. body is a plain function
// pointer, so a lambda passed here cannot capture anything.
void panel(const char* id, ImVec2 pos, ImVec2 size, ImVec4 fill, ImVec2 padding, void (*body)(App&), App& app) {
  ImGui::SetNextWindowPos(pos);
  ImGui::SetNextWindowSize(size);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, fill);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, padding);
  ImGui::Begin(id, nullptr, kPanelFlags);
  body(app);
  ImGui::End();
  ImGui::PopStyleVar();
  ImGui::PopStyleColor();
}

// Needs an open call with a loaded recording, which call_window checks first. A cancelled dialog
// leaves both messages as they were.
void save_recording(App& app) {
  const DownloadedFile& rec = *app.call_detail->recording;
  auto path = platform::save_file_dialog(rec.name, {{"Ήχος", {"wav", "mp3"}}});
  if (!path) return;
  std::string_view bytes(reinterpret_cast<const char*>(rec.bytes.data()), rec.bytes.size());
  if (auto err = platform::write_file(*path, bytes))
    app.report_error = "Αποθήκευση: " + *err;
  else
    app.status_line = "Αποθηκεύτηκε " + path->string();
}

// Needs app.call_detail to be set. The window body only fills in flags; the requests are carried
// out after End, so the state is not replaced while the window is still being drawn from it.
void call_window(App& app) {
  bool recording_only = app.call_detail->recording_only;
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
  if (ImGui::Begin(title, &open, wf)) call_details_window_ui(*app.call_detail, app.player, recording_only, flags);
  ImGui::End();
  // The local copy of recording_only stays as it was, so the switch to the detailed window shows
  // from the next frame.
  if (flags.details && app.call_detail) app.call_detail->recording_only = false;
  if (flags.play) request_recording(app);
  if (flags.stop) app.player.reset();
  if (flags.save && app.call_detail && app.call_detail->recording) save_recording(app);
  // Closing comes last because the steps above still read call_detail. Dropping the player as well
  // keeps a recording from outliving its window.
  if (!open) {
    app.call_detail.reset();
    app.player.reset();
  }
}

void save_window(App& app) {
  bool open = true;
  bool save = false;
  if (ImGui::Begin("Αποθήκευση αναφοράς", &open,
                   ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_AlwaysAutoResize))
    save = save_report_dialog_ui(app);
  ImGui::End();
  // A confirmed save takes precedence over the close button if both arrive in one frame.
  if (save)
    save_report_confirmed(app);
  else if (!open)
    app.save_dialog_open = false;
}

void wizard_window(App& app) {
  WizardState& w = *app.wizard;
  // Limits the title to the six steps: step 0 reads "1 από 6", while 5 and anything higher read "6
  // από 6". w.step itself is not changed.
  std::size_t step = std::min<std::size_t>(w.step, 5);
  // The title changes with the step; the id after ### keeps it one window.
  std::string title = "Νέα αναφορά – βήμα " + std::to_string(step + 1) + " από 6: " + wizard_step_title(step) + "###wizard";
  ImGui::SetNextWindowSize(ImVec2(620, 520), ImGuiCond_FirstUseEver);
  bool open = true;
  bool finish = false;
  if (ImGui::Begin(title.c_str(), &open, ImGuiWindowFlags_NoCollapse)) finish = wizard_window_ui(w, app.meta);
  ImGui::End();
  if (finish)
    wizard_finished(app);
  else if (!open)
    app.wizard.reset();
}

}  // namespace

// Draws the fixed panels first and the floating windows after them, then checks whether the
// dashboard is due for a new run. The two style values pushed here must be popped on both ways
// out.
void main_ui(App& app) {
  const ImGuiViewport* vp = ImGui::GetMainViewport();
  ImVec2 origin = vp->WorkPos, size = vp->WorkSize;

  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  // The full-screen wallboard takes the whole work area and returns early, so no floating window
  // is drawn and the dashboard check is not reached.
  if (app.fullscreen && app.page == Page::Wallboard) {
    panel("wallboard_full", origin, size, rgb(255, 255, 255), ImGui::GetStyle().WindowPadding,
          [](App& a) { wallboard_page_ui(a); }, app);
    ImGui::PopStyleVar(2);
    return;
  }
  float top_h = top_bar_height();
  // The three panels tile the work area without gaps. At 1280 x 720 with a bar of 37.6, navigation
  // gets 250 x 682.4 and the central panel 1030 x 682.4, starting at x = 250.
  panel("top", origin, ImVec2(size.x, top_h), rgb(28, 92, 171), ImVec2(14, 8), top_bar_ui, app);
  panel("nav", ImVec2(origin.x, origin.y + top_h), ImVec2(250, size.y - top_h), rgb(244, 246, 249), ImVec2(10, 10),
        nav_panel_ui, app);
  panel("central", ImVec2(origin.x + 250, origin.y + top_h), ImVec2(size.x - 250, size.y - top_h),
        rgb(255, 255, 255), ImGui::GetStyle().WindowPadding, central_panel_ui, app);
  // Popped before the floating windows, which thereby keep the normal rounding and border.
  ImGui::PopStyleVar(2);

  if (app.call_detail) call_window(app);
  if (app.save_dialog_open) save_window(app);
  if (app.wizard) wizard_window(app);
  if (app.queue_picker_open) selection_window(app, false);
  if (app.agent_picker_open) selection_window(app, true);

  if (dashboard_refresh_due(app, Clock::now())) run_report(app);
  // The due check above runs only when a frame is drawn, so the dashboard asks for a later frame
  // instead of relying on user input.
  if (app.page == Page::Dashboard) request_repaint_after(app, 5.0);
}
