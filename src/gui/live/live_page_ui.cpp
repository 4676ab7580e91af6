// Stand-ins for the live page's panels until the live view is built: they show the
// snapshot's outline so the page's frame can be seen and used.
#include <imgui.h>
#include <imgui_stdlib.h>

#include "gui/live/live_page_ui.h"
#include "app/live/live.h"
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

namespace {
void extension_window(App& app, const Json& snapshot, double age, bool allowed, Actions& out) {
  LiveState& l = app.live;
  auto ext = find_extension(member(snapshot, "extensions"), *l.selected_extension);
  if (!ext) {
    // The extension left the snapshot: its window goes, and with it any pending hang-up.
    close_extension_window(l);
    return;
  }
  std::string id = *l.selected_extension;
  std::string title = "Εσωτερικό " + id + " " + json_text(member(*ext, "name")) + "###extension";
  ImGui::SetNextWindowSize(ImVec2(460, 0), ImGuiCond_FirstUseEver);
  bool open = true;
  CallActionResult r;
  if (ImGui::Begin(ui_text(title).c_str(), &open, ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize))
    r = call_actions_ui(*ext, age, allowed, id, app.config.my_ext, l.transfer_target);
  ImGui::End();
  if (r.hangup) l.pending_hangup = r.hangup;
  std::optional<Json> confirmed;
  if (l.pending_hangup) {
    bool still = true;
    if (ImGui::Begin("Επιβεβαίωση", nullptr,
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_AlwaysAutoResize))
      confirmed = confirm_window_closure(l.pending_hangup->first, l.pending_hangup->second, still);
    ImGui::End();
    if (!still) l.pending_hangup.reset();
  }
  if (r.action) out.push_back(act::SendLiveAction{std::move(*r.action)});
  if (confirmed) out.push_back(act::SendLiveAction{std::move(*confirmed)});
  if (!open) close_extension_window(l);
}

}  // namespace

void live_page_ui(App& app, Actions& out) {
  LiveState& l = app.live;
  const Json& snapshot = l.live;  // only the result drain changes it, before drawing
  double age = live_age_seconds(l, Clock::now());
  bool allowed = allowed_to_act(app.session.meta);
  live_header_ui(snapshot, age, l.live_in_flight);
  live_toolbar_ui(l, allowed);
  if (!l.live_error.empty()) label_wrapped(l.live_error, &colors::error);
  if (!l.live_info.empty()) label_wrapped(l.live_info, &colors::info);
  ImGui::Separator();
  if (snapshot.is_null()) {
    spinner();
    return;
  }
  ImVec2 avail = ImGui::GetContentRegionAvail();
  float right_w = 390;
  ImVec2 start = ImGui::GetCursorPos();
  ImGui::SetCursorPos(ImVec2(start.x + avail.x - right_w, start.y));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(10, 0));
  ImGui::BeginChild("live_right", ImVec2(right_w, avail.y), false, ImGuiWindowFlags_AlwaysUseWindowPadding);
  std::optional<Json> action = live_right_panel(snapshot, age, allowed);
  ImGui::EndChild();
  ImGui::PopStyleVar();
  ImGui::SetCursorPos(start);
  ImGui::BeginChild("live_ext", ImVec2(avail.x - right_w - 8, avail.y), false);
  auto clicked = extensions_grid_ui(l.only_in_call, l.live_search, snapshot, age, allowed);
  ImGui::EndChild();
  if (action) out.push_back(act::SendLiveAction{std::move(*action)});
  if (clicked) {
    l.selected_extension = *clicked;
    l.transfer_target.clear();
  }
  if (l.selected_extension) extension_window(app, snapshot, age, allowed, out);
}

