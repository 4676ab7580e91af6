// Stand-in for the wallboard until it is built: lists the departments with their waiting
// callers; Esc leaves full screen.
#include "gui/wallboard/wallboard_ui.h"

#include <imgui.h>

#include "gui/widgets/style.h"
#include "gui/widgets/widgets.h"
#include "model/format.h"

void wallboard_page_ui(App& app, Actions&) {
  if (app.wallboard.fullscreen && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))) app.wallboard.fullscreen = false;
  bold_text("Πίνακας τμημάτων", 20);
  for (const auto& q : list(app.live.live_snapshot, "queues")) {
    std::string name = json_text(member(q, "name"));
    bold_text(name.empty() ? json_text(member(q, "queue")) : name, 17);
    label(fmt_count(static_cast<double>(list(q, "callers").size())) + " σε αναμονή");
  }
}
