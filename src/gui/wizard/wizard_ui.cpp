// Stand-in for the wizard's steps until the wizard is built: the step heading, the
// report kinds, the name, and the footer with back, next and save.
#include "gui/wizard/wizard_ui.h"

#include <algorithm>

#include <imgui.h>
#include <imgui_stdlib.h>

#include "model/format.h"
#include "gui/widgets/style.h"
#include "gui/widgets/widgets.h"

const char* wizard_step_title(std::size_t step) {
  static const char* titles[] = {"Τύπος", "Περίοδος", "Τμήματα", "Εσωτερικά", "Επιλογές", "Όνομα"};
  return titles[step < 6 ? step : 5];
}

bool wizard_window_ui(WizardState& w, const Json&) {
  bold_text(wizard_step_title(w.step), 17);
  ImGui::BeginChild("wizard_step", ImVec2(0, std::min(400.0f, ImGui::GetContentRegionAvail().y - 40)), false);
  if (w.step == 0) {
    for (const auto& k : report_kinds()) {
      if (ImGui::RadioButton(ui_text(std::string(k.title)).c_str(), w.type == k.key)) w.type = std::string(k.key);
      label_styled(k.description, FontFamily::Proportional, 12, &colors::subtitle);
    }
  } else if (w.step == 5) {
    label("Όνομα");
    ImGui::SetNextItemWidth(360);
    ImGui::InputText("##wizard_name", &w.name);
    ImGui::Checkbox("Άνοιγμα μετά την αποθήκευση", &w.open_after_save);
  }
  ImGui::EndChild();
  bool finish = false;
  ImGui::BeginDisabled(w.step == 0);
  if (button("◀ Πίσω")) --w.step;
  ImGui::EndDisabled();
  ImGui::SameLine();
  if (w.step < 5) {
    if (button("Επόμενο ▶")) ++w.step;
  } else {
    ImGui::BeginDisabled(trim_unicode(w.name).empty());
    if (button("Αποθήκευση")) finish = true;
    ImGui::EndDisabled();
  }
  return finish;
}

void wizard_ui(App& app, Actions& out) {
  if (!app.wizard) return;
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

