// The top bar: company, program title, and at the right the user, the PBX node and logout.
#include <imgui.h>

#include "gui/shell/shell_ui.h"
#include "model/format.h"
#include "gui/widgets/style.h"
#include "gui/widgets/widgets.h"

void top_bar_ui(App& app, Actions& out) {
  float row_h = ImGui::GetContentRegionAvail().y;
  auto centred = [&](float h) { ImGui::SetCursorPosY(ImGui::GetStyle().WindowPadding.y + (row_h - h) * 0.5f); };
  if (!app.config.company.empty()) {
    ImVec4 c = to_vec4(palette::top_bar_text);
    centred(ImGui::GetFontSize());
    bold_text(app.config.company, 14, &c);
    ImGui::SameLine();
  }
  centred(18 * 1.15f);
  bold_text("Ορβάντα", 18, &colors::white);

  // Right end, right to left: the logout button, then the user label.
  std::string user = app.session.display_name + "  ·  " + json_text(member(app.session.meta, "node"));
  std::string shown = ui_text(user);
  float button_w = ImGui::CalcTextSize("Αποσύνδεση").x + ImGui::GetStyle().FramePadding.x * 2;
  float label_w = ImGui::CalcTextSize(shown.c_str()).x;
  float right = ImGui::GetWindowContentRegionMax().x;
  ImGui::SameLine(right - button_w - ImGui::GetStyle().ItemSpacing.x - label_w);
  centred(ImGui::GetFontSize());
  label_colored(user, colors::white);
  ImGui::SameLine(right - button_w);
  centred(ImGui::GetFrameHeight());
  if (button("Αποσύνδεση")) out.push_back(act::Logout{});
}
