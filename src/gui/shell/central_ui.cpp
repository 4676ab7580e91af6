// The central panel: the administration pages, the wallboard, the live page or a report
// page, and the actions that cross pages (call links, header clicks, call actions).
#include <imgui.h>

#include "app/live/live.h"
#include "app/shell/navigation.h"
#include "gui/admin/admin_ui.h"
#include "gui/live/live_page_ui.h"
#include "gui/reports/report_page_ui.h"
#include "gui/shell/shell_ui.h"
#include "gui/wallboard/wallboard_ui.h"
#include "gui/widgets/style.h"
#include "gui/widgets/widgets.h"
#include "model/format.h"

namespace {

void admin_page(App& app, Actions& out) {
  admin_header_ui(app, out);
  if (!app.admin.admin_error.empty()) label_wrapped(app.admin.admin_error, &colors::error);
  if (!app.admin.admin_ok.empty()) label_wrapped(app.admin.admin_ok, &colors::success);
  ImGui::Separator();
  ImGui::BeginChild("admin_scroll", ImVec2(0, 0), false);
  admin_pages_ui(app, out);
  ImGui::EndChild();
}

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

void live_page(App& app, Actions& out) {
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

void report_page(App& app, Actions& out) {
  ReportState& r = app.reports;
  const PageInfo& info = page_info(app.page);
  report_header_ui(r, app.page);
  bool run = false;
  report_view_closure(app, run, out);
  std::string note = extension_filter_note(r.criteria, app.page, app.session.meta);
  if (!note.empty()) label_wrapped(note, &colors::info);
  if (info.call_list) report_filter_bar_ui(r, info, out);
  if (info.grouping_row) traffic_grouping_ui(r, out);
  if (run) out.push_back(act::RunReport{});
  if (!r.report_error.empty()) label_wrapped(r.report_error, &colors::error);
  ImGui::Separator();
  bool stale = !r.loaded_report || r.loaded_report->page != app.page;
  ImGui::BeginChild("report_scroll", ImVec2(0, 0), false);
  if (app.demo && app.demo->demo_scroll > 0) ImGui::SetScrollY(app.demo->demo_scroll);
  ReportBodyResult body = report_content_body(stale, r.report_loading, r.view ? &*r.view : nullptr);
  ImGui::EndChild();
  if (body.link) out.push_back(act::OpenCallLink{*body.link});
  if (body.header) out.push_back(act::SortTable{body.header->table, body.header->column});
}

}  // namespace

void central_panel_ui(App& app, Actions& out) {
  switch (page_info(app.page).kind) {
    case PageKind::Admin: admin_page(app, out); break;
    case PageKind::Live: live_page(app, out); break;
    case PageKind::Wallboard: wallboard_page_ui(app, out); break;
    case PageKind::Report: report_page(app, out); break;
  }
}
