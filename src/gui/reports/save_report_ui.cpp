// The save-report window: the name of the definition and whether it replaces the applied one.
#include "gui/reports/save_report_ui.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include "gui/widgets/style.h"
#include "gui/widgets/widgets.h"
#include "model/format.h"
#include "gui/widgets/layout_ui.h"

void save_report_name_field(std::string& name) {
  ImGui::AlignTextToFramePadding();
  label("Όνομα");
  ImGui::SameLine();
  ImGui::SetNextItemWidth(320);
  ImGui::InputText("##save_name", &name);
  layout_item("input", "##save_name", name);
}

bool save_report_dialog_ui(ReportState& r, Page page) {
  label("Τύπος: " + std::string(page_title(page)) + "  ·  Περίοδος: " +
        std::string(period_preset_label(r.criteria.period)));
  save_report_name_field(r.save_name);
  if (r.applied_saved_id) {
    ImGui::Checkbox("Αποθήκευση ως νέα αναφορά (αλλιώς ενημερώνεται η υπάρχουσα)", &r.save_as_new);
    layout_item("check", "Αποθήκευση ως νέα αναφορά (αλλιώς ενημερώνεται η υπάρχουσα)");
  }
  // A wrap width of its own: the window takes its size from its contents, and a note that
  // wrapped at the window's edge would make it tall before it has found its width.
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 400);
  label_wrapped(
      "Αποθηκεύονται: περίοδος, τμήματα, εσωτερικά και βάρδια. Το επίπεδο εξυπηρέτησης είναι πάντα αυτό των "
      "Ρυθμίσεων.",
      &colors::subtitle);
  ImGui::PopTextWrapPos();
  bool enabled = !trim_unicode(r.save_name).empty();
  ImGui::BeginDisabled(!enabled);
  bool clicked;
  {
    FontScope f(FontFamily::Bold, 14);
    clicked = button("Αποθήκευση");
  }
  ImGui::EndDisabled();
  return clicked && enabled;
}

void save_report_window_ui(App& app, Actions& out) {
  ReportState& r = app.reports;
  if (!r.save_dialog_open) return;
  // Over the page's upper part on first use, clear of the selection windows at its right
  // and not exactly on the wizard, which is centred.
  const ImGuiViewport* vp = ImGui::GetMainViewport();
  float nav = 250;
  ImGui::SetNextWindowPos(ImVec2(vp->WorkPos.x + nav + (vp->WorkSize.x - nav) * 0.5f, vp->WorkPos.y + vp->WorkSize.y * 0.3f),
                          ImGuiCond_FirstUseEver, ImVec2(0.5f, 0.5f));
  bool open = true;
  bool save = false;
  if (ImGui::Begin("Αποθήκευση αναφοράς", &open,
                   ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_AlwaysAutoResize))
    save = save_report_dialog_ui(r, app.page);
  ImGui::End();
  if (save)
    out.push_back(act::SaveReport{});
  else if (!open)
    r.save_dialog_open = false;
}
