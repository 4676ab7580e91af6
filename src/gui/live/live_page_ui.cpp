// Stand-ins for the live page's panels until the live view is built: they show the
// snapshot's outline so the page's frame can be seen and used.
#include <imgui.h>
#include <imgui_stdlib.h>

#include "gui/live/live_page_ui.h"
#include "model/format.h"
#include "gui/widgets/style.h"
#include "gui/widgets/widgets.h"

void live_header_ui(const Json& snapshot, double age, bool in_flight) {
  bold_text("Ζωντανή εικόνα", 20);
  ImGui::SameLine();
  if (!snapshot.is_null()) label_colored("πριν " + fmt_count(age) + "″", colors::secondary);
  if (in_flight) {
    ImGui::SameLine();
    spinner(6);
  }
}

void live_toolbar_ui(LiveState& l, bool allowed) {
  ImGui::SetNextItemWidth(220);
  ImGui::InputTextWithHint("##live_search", ui_text("🔍 Αναζήτηση").c_str(), &l.live_search);
  ImGui::SameLine();
  ImGui::Checkbox("Μόνο σε κλήση", &l.only_in_call);
  if (!allowed) {
    ImGui::SameLine();
    label_colored("Μόνο προβολή", colors::secondary);
  }
}

std::optional<Json> live_right_panel(const Json& snapshot, double, bool) {
  for (const auto& q : list(snapshot, "queues")) {
    std::string name = json_text(member(q, "name"));
    bold_text(json_text(member(q, "queue")) + (name.empty() ? "" : " - " + name), 14);
    label_colored(fmt_count(static_cast<double>(list(q, "callers").size())) + " σε αναμονή", colors::subtitle);
  }
  return std::nullopt;
}

std::optional<std::string> extensions_grid_ui(bool, const std::string&, const Json& snapshot, double, bool) {
  std::optional<std::string> clicked;
  for (const auto& e : list(snapshot, "extensions")) {
    std::string id = json_text(member(e, "ext"));
    if (button(id + " " + json_text(member(e, "name")), ImVec2(200, 0))) clicked = id;
  }
  return clicked;
}

CallActionResult call_actions_ui(const Json& extension, double, bool, const std::string&, const std::string&,
                                 std::string&) {
  label(json_text(member(extension, "state")));
  return {};
}

std::optional<Json> confirm_window_closure(const std::string& question, const std::string& channel, bool& open) {
  label(question);
  std::optional<Json> action;
  if (button("Ναι, κλείσιμο")) {
    action = Json{{"action", "hangup"}, {"channel", channel}};
    open = false;
  }
  ImGui::SameLine();
  if (button("Άκυρο")) open = false;
  return action;
}
