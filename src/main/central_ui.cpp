// The central panel: the current page.
#include <imgui.h>

#include "main/shell_ui.h"
#include "ui/widgets.h"

void central_panel_ui(App& app) {
  bold_text(page_title(app.page), 20);
  ImGui::Separator();
}
