// The logged-in screen: the blue top bar, the navigation panel on the left and the
// central panel with the current page.
#include <imgui.h>

#include "main/shell_ui.h"
#include "ui/style.h"

namespace {
constexpr ImGuiWindowFlags kPanelFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus;

float top_bar_height() {
  // One row of the standard row height (or the 18-point title, if taller), 8 above and below.
  float row = std::max(ImGui::GetFrameHeight(), 18.0f * 1.2f);
  return std::max(20.0f, row) + 16.0f;
}
}  // namespace

void main_ui(App& app) {
  const ImGuiViewport* vp = ImGui::GetMainViewport();
  ImVec2 origin = vp->WorkPos, size = vp->WorkSize;
  float top_h = top_bar_height();

  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);

  ImGui::SetNextWindowPos(origin);
  ImGui::SetNextWindowSize(ImVec2(size.x, top_h));
  ImGui::PushStyleColor(ImGuiCol_WindowBg, rgb(28, 92, 171));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(14, 8));
  ImGui::Begin("top", nullptr, kPanelFlags);
  top_bar_ui(app);
  ImGui::End();
  ImGui::PopStyleVar();
  ImGui::PopStyleColor();

  ImGui::SetNextWindowPos(ImVec2(origin.x, origin.y + top_h));
  ImGui::SetNextWindowSize(ImVec2(250, size.y - top_h));
  ImGui::PushStyleColor(ImGuiCol_WindowBg, rgb(244, 246, 249));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(10, 10));
  ImGui::Begin("nav", nullptr, kPanelFlags);
  nav_panel_ui(app);
  ImGui::End();
  ImGui::PopStyleVar();
  ImGui::PopStyleColor();

  ImGui::SetNextWindowPos(ImVec2(origin.x + 250, origin.y + top_h));
  ImGui::SetNextWindowSize(ImVec2(size.x - 250, size.y - top_h));
  ImGui::PushStyleColor(ImGuiCol_WindowBg, rgb(255, 255, 255));
  ImGui::Begin("central", nullptr, kPanelFlags);
  central_panel_ui(app);
  ImGui::End();
  ImGui::PopStyleColor();

  ImGui::PopStyleVar(2);
}
