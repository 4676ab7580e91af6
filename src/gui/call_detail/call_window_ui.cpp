// Stand-in for the call window's body until the call window is built: error line,
// spinner, the recording buttons and the two detail tables.
#include "gui/call_detail/call_window_ui.h"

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
