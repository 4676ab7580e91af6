// Stand-in for the wallboard until it is built: polls the live snapshot and lists the
// departments with their waiting callers; Esc leaves full screen.
#include "wallboard/wallboard_ui.h"

#include <imgui.h>

#include "live/live_poll.h"
#include "model/format.h"
#include "ui/style.h"
#include "ui/widgets.h"

void wallboard_page_ui(App& app) {
  poll_live(app, false);
  request_repaint_after(app, 0.5);
  if (app.fullscreen && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))) app.fullscreen = false;
  bold_text("Πίνακας τμημάτων", 20);
  for (const auto& q : list(app.live, "queues")) {
    std::string name = json_text(member(q, "name"));
    bold_text(name.empty() ? json_text(member(q, "queue")) : name, 17);
    label(fmt_count(static_cast<double>(list(q, "callers").size())) + " σε αναμονή");
  }
}
