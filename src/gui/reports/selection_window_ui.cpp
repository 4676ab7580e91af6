// The "Τμήματα" and "Εσωτερικά" windows: "Όλα", "Κανένα" and one checkbox per listed item,
// drawn as text so that any name shows as it is.
#include <imgui.h>

#include "app/reports/selection_window.h"
#include "gui/reports/report_page_ui.h"
#include "gui/widgets/widgets.h"

// The flag picks the open switch and the id set together, so both windows share this body. The set
// is the report's own criteria: a tick changes them at once, without an action.
void selection_window(ReportState& r, const Json& meta, bool extensions) {
  bool& open = extensions ? r.agent_picker_open : r.queue_picker_open;
  std::set<std::string>& chosen = extensions ? r.criteria.agents : r.criteria.queues;
  const SelectionWindowSpec& layout = selection_window_spec(extensions);
  const ImGuiViewport* vp = ImGui::GetMainViewport();
  const WindowPlace place = selection_window_place(extensions, vp->WorkPos.x, vp->WorkPos.y, vp->WorkSize.x, vp->WorkSize.y);
  // The computed place counts only until the window has a remembered position and size; after that
  // the user's own arrangement wins.
  ImGui::SetNextWindowPos(ImVec2(place.x, place.y), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(place.w, place.h), ImGuiCond_FirstUseEver);
  bool keep = open;
  const std::string title(layout.title);
  if (ImGui::Begin(title.c_str(), &keep, ImGuiWindowFlags_NoCollapse)) {
    if (button("Όλα")) select_all_listed(chosen, meta, extensions);
    ImGui::SameLine();
    // Empties the whole set, including ids that the current meta does not list.
    if (button("Κανένα")) chosen.clear();
    ImGui::Separator();
    ImGui::BeginChild("items");
    const std::vector<SelectionItem> items = selection_items(meta, extensions);
    for (std::size_t i = 0; i < items.size(); ++i) {
      bool on = chosen.count(items[i].id) > 0;
      // Every checkbox is labelled "##on", so the position keeps their ids apart.
      ImGui::PushID(static_cast<int>(i));
      if (checkbox_text("##on", &on, items[i].text)) set_chosen(chosen, items[i].id, on);
      ImGui::PopID();
    }
    ImGui::EndChild();
  }
  // Needed even when Begin returns false for a clipped window.
  ImGui::End();
  open = keep;
}

// The flags are tested separately, so both windows can be open together.
void report_windows_ui(App& app, Actions&) {
  ReportState& r = app.reports;
  if (r.queue_picker_open) selection_window(r, app.session.meta, false);
  if (r.agent_picker_open) selection_window(r, app.session.meta, true);
}
