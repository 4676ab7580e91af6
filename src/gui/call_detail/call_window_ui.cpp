// Stand-in for the call window's body until the call window is built: error line,
// spinner, the recording buttons and the two detail tables.
#include "gui/call_detail/call_window_ui.h"

#include <cfloat>

#include <imgui.h>

#include "gui/widgets/table_ui.h"
#include "gui/widgets/style.h"
#include "gui/widgets/widgets.h"

void call_details_window_ui(CallDetailState& call, const std::optional<AudioPlayer>& player, bool recording_only,
                            CallWindowFlags& flags) {
  if (!call.error.empty()) label_wrapped(call.error, &colors::error);
  if (!call.reply) {
    spinner();
    return;
  }
  if (button("▶ Αναπαραγωγή")) flags.play = true;
  ImGui::SameLine();
  ImGui::BeginDisabled(!player);
  if (button("⏹ Διακοπή")) flags.stop = true;
  ImGui::EndDisabled();
  ImGui::SameLine();
  ImGui::BeginDisabled(!call.recording);
  if (button("💾 Αποθήκευση")) flags.save = true;
  ImGui::EndDisabled();
  if (call.recording_loading) {
    ImGui::SameLine();
    spinner(6);
  }
  if (recording_only) {
    if (ImGui::Selectable(ui_text("Λεπτομέρειες κλήσης…").c_str(), false)) flags.details = true;
    hover_hand("Γεγονότα και σκέλη της κλήσης");
    return;
  }
  ImGui::BeginChild("call_tables", ImVec2(0, 0), false);
  if (call.tables) {
    show_table(call.tables->first, false);
    show_table(call.tables->second, false);
  }
  ImGui::EndChild();
}

void call_window_ui(App& app, Actions& out) {
  if (!app.call.call_detail) return;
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

