// "Ηχογράφηση": whether the call has a recording and its size, the play button or the
// download spinner, and while the open call's player exists its controls.
#include "gui/call_detail/recording_player_ui.h"

#include <imgui.h>
#include <imgui_internal.h>

#include "app/call_detail/recording_row.h"
#include "gui/widgets/style.h"
#include "gui/widgets/widgets.h"
#include "gui/widgets/layout_ui.h"

namespace {

constexpr float kSliderWidth = 260.0f;

// The seek slider. While the mouse holds it ImGui moves the knob with the mouse; the
// value it had is remembered (ImGui's storage, under the slider's id) so that the release
// seeks where the drag ended, not where playback had got to.
void seek_slider(AudioPlayer& player, const RecordingRow& row) {
  ImGuiStorage* storage = ImGui::GetStateStorage();
  const ImGuiID held_key = ImGui::GetID("rec_seek_held");
  const ImGuiID value_key = ImGui::GetID("rec_seek_value");
  double value = storage->GetBool(held_key) ? static_cast<double>(storage->GetFloat(value_key)) : row.slider_value;
  const double low = 0.0, high = *row.slider_max;
  ImGui::SetNextItemWidth(kSliderWidth);
  bool changed = ImGui::SliderScalar("##rec_seek", ImGuiDataType_Double, &value, &low, &high, "",
                                     ImGuiSliderFlags_NoInput);
  layout_item("slider", "##rec_seek", std::to_string(value));
  SeekSliderInput in;
  in.changed = changed;
  in.held_by_mouse = ImGui::IsItemActive() && GImGui->ActiveIdSource == ImGuiInputSource_Mouse;
  in.released_after_change = ImGui::IsItemDeactivatedAfterEdit();
  storage->SetBool(held_key, in.held_by_mouse);
  if (in.held_by_mouse) storage->SetFloat(value_key, static_cast<float>(value));
  if (slider_seeks(in)) (void)player.try_seek(value);  // a failed seek changes nothing
}

}  // namespace

void recording_player_ui(const Json& reply, std::optional<AudioPlayer>& player, const CallDetailState& call,
                         act::CallWindowRequests& req, UiRequests& ui) {
  ImGui::AlignTextToFramePadding();
  bold_text("Ηχογράφηση", 15);
  RecordingRow row = recording_row(reply, call.recording_loading, read_player(player, call.id));
  ImGui::SameLine();
  switch (row.kind) {
    case RecordingRowKind::Missing:
      label_colored(row.note, colors::secondary);
      return;
    case RecordingRowKind::Playable:
    case RecordingRowKind::Loading:
      if (row.kind == RecordingRowKind::Loading) {
        spinner();
        ImGui::SameLine();
        label("Λήψη…");
      } else if (button("▶ Αναπαραγωγή")) {
        req.play = true;
      }
      ImGui::SameLine();
      label_colored(row.note, colors::secondary);
      return;
    case RecordingRowKind::Controls:
      break;
  }
  // The same id whatever the label says, so the button keeps its place between frames.
  if (button(row.pause_label + "###rec_pause")) player->set_paused(row.pause_sets);
  ImGui::SameLine();
  if (button("⏹ Διακοπή")) req.stop = true;
  if (row.slider_max) {
    ImGui::SameLine();
    seek_slider(*player, row);
  }
  ImGui::SameLine();
  label(row.position_text);
  if (row.ended) {
    ImGui::SameLine();
    label_colored("τέλος", colors::secondary);
  }
  if (row.repaint) request_repaint_after(ui, kRecordingRepaintSeconds);
  ImGui::SameLine();
  if (button("💾 Αποθήκευση")) req.save = true;
}
