// The central panel: the administration pages, the wallboard, the live page or a report
// page, and the actions that cross pages (call links, header clicks, call actions).
#include <imgui.h>

#include "admin/admin_ui.h"
#include "live/live_page_ui.h"
#include "live/live_poll.h"
#include "live/live_send.h"
#include "main/central.h"
#include "main/navigation.h"
#include "main/shell_ui.h"
#include "model/format.h"
#include "reports/report_page_ui.h"
#include "reports/report_run.h"
#include "ui/style.h"
#include "ui/widgets.h"
#include "wallboard/wallboard_ui.h"

namespace {

// Lists the pages that get the filter bar; a page not named here goes without it.
bool is_call_list_page(Page p) {
  switch (p) {
    case Page::UnansweredCallers: case Page::AnsweredList: case Page::UnansweredList: case Page::LostByAgent:
    case Page::Direct: case Page::Outgoing: case Page::AgentPauses: case Page::RgCalls: case Page::RgMissed:
      return true;
    default: return false;
  }
}

void admin_page(App& app) {
  admin_header_ui(app);
  if (!app.admin_error.empty()) label_wrapped(app.admin_error, &colors::error);
  if (!app.admin_success.empty()) label_wrapped(app.admin_success, &colors::success);
  ImGui::Separator();
  // Takes the remaining space, so the header and the messages stay in place while the page below
  // them scrolls.
  ImGui::BeginChild("admin_scroll", ImVec2(0, 0), false);
  admin_pages_ui(app);
  ImGui::EndChild();
}

// Needs app.selected_extension to be set, which live_page tests before the call. Actions are
// collected while the two windows are drawn and sent after both have ended.
void extension_window(App& app, const Json& snapshot, double age, bool allowed) {
  auto ext = find_extension(member(snapshot, "extensions"), *app.selected_extension);
  if (!ext) {
    // The extension left the snapshot: its window goes, and with it any pending hang-up.
    close_extension_window(app);
    return;
  }
  std::string id = *app.selected_extension;
  // The part after ### is the window's id, so choosing another extension changes the title but
  // keeps the same window with its place and size.
  std::string title = "Εσωτερικό " + id + " " + json_text(member(*ext, "name")) + "###extension";
  ImGui::SetNextWindowSize(ImVec2(460, 0), ImGuiCond_FirstUseEver);
  bool open = true;
  CallActionResult r;
  if (ImGui::Begin(ui_text(title).c_str(), &open, ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize))
    r = call_actions_ui(*ext, age, allowed, id, app.config.my_ext, app.transfer_target);
  ImGui::End();
  // Kept in the App because the confirmation stays open across frames. A newer hang-up request
  // replaces one still waiting for an answer.
  if (r.hangup) app.pending_hangup = r.hangup;
  std::optional<Json> confirmed;
  if (app.pending_hangup) {
    // Stays true when Begin returns false, so a collapsed confirmation keeps its pending hang-up.
    bool still = true;
    if (ImGui::Begin("Επιβεβαίωση", nullptr,
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_AlwaysAutoResize))
      confirmed = confirm_window_closure(app.pending_hangup->first, app.pending_hangup->second, still);
    ImGui::End();
    // The reset waits until the window is done, because the question and the channel passed to it
    // are held in this pair.
    if (!still) app.pending_hangup.reset();
  }
  if (r.action) send_live_action(app, std::move(*r.action));
  if (confirmed) send_live_action(app, std::move(*confirmed));
  // Comes after the sends, so a hang-up confirmed in this same frame still goes out.
  if (!open) close_extension_window(app);
}

void live_page(App& app) {
  // Called on every frame; poll_live itself decides whether a request is due.
  poll_live(app, false);
  // Asks for another frame within half a second, so the polling and the shown age move on without
  // user input.
  request_repaint_after(app, 0.5);
  const Json& snapshot = app.live;  // only the result drain changes it, before drawing
  double age = live_age_seconds(app, Clock::now());
  bool allowed = allowed_to_act(app.meta);
  live_header_ui(snapshot, age, app.live_in_flight);
  live_toolbar_ui(app, allowed);
  if (!app.live_error.empty()) label_wrapped(app.live_error, &colors::error);
  if (!app.live_info.empty()) label_wrapped(app.live_info, &colors::info);
  ImGui::Separator();
  // Until the first snapshot arrives there is only the spinner, and the extension window is not
  // drawn either.
  if (snapshot.is_null()) {
    spinner();
    return;
  }
  ImVec2 avail = ImGui::GetContentRegionAvail();
  float right_w = 390;
  ImVec2 start = ImGui::GetCursorPos();
  // The right panel is drawn first, then the cursor goes back to `start` for the grid. With 1200
  // pixels free, the panel begins at 810 and the grid is 1200 - 390 - 8 = 802 wide, which leaves a
  // gap of 8.
  ImGui::SetCursorPos(ImVec2(start.x + avail.x - right_w, start.y));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(10, 0));
  // A child without a border ignores WindowPadding unless this flag is set. The padding is popped
  // after EndChild so that the grid does not inherit it.
  ImGui::BeginChild("live_right", ImVec2(right_w, avail.y), false, ImGuiWindowFlags_AlwaysUseWindowPadding);
  std::optional<Json> action = live_right_panel(snapshot, age, allowed);
  ImGui::EndChild();
  ImGui::PopStyleVar();
  ImGui::SetCursorPos(start);
  ImGui::BeginChild("live_ext", ImVec2(avail.x - right_w - 8, avail.y), false);
  auto clicked = extensions_grid_ui(app.only_in_call, app.live_search, snapshot, age, allowed);
  ImGui::EndChild();
  if (action) send_live_action(app, std::move(*action));
  if (clicked) {
    app.selected_extension = *clicked;
    // A transfer target typed for the previous extension must not carry over to the one just
    // clicked.
    app.transfer_target.clear();
  }
  if (app.selected_extension) extension_window(app, snapshot, age, allowed);
}

void report_page(App& app) {
  report_header_ui(app);
  bool run = false;
  report_view_closure(app, run);
  std::string note = extension_filter_note(app);
  if (!note.empty()) label_wrapped(note, &colors::info);
  if (is_call_list_page(app.page)) report_filter_bar_ui(app);
  if (app.page == Page::Traffic) traffic_grouping_ui(app);
  // Runs after the filter and grouping controls, so what they changed in this frame is already in
  // the App.
  if (run) run_report(app);
  if (!app.report_error.empty()) label_wrapped(app.report_error, &colors::error);
  ImGui::Separator();
  // True when no report is loaded or the loaded one belongs to another page, as happens just after
  // switching pages.
  bool stale = !app.loaded_report || app.loaded_report->page != app.page;
  ImGui::BeginChild("report_scroll", ImVec2(0, 0), false);
  if (app.demo && app.demo->demo_scroll > 0) ImGui::SetScrollY(app.demo->demo_scroll);
  ReportBodyResult r = report_content_body(stale, app.report_loading, app.view ? &*app.view : nullptr);
  ImGui::EndChild();
  // Clicks are applied once the body has been drawn, because a header click sorts the very tables
  // in app.view that the body was reading.
  if (r.link) open_call_link(app, *r.link);
  if (r.header) apply_header_click(app, r.header->table, r.header->column);
}

}  // namespace

// The last branch takes every page the earlier tests do not claim, so a new page is drawn as a
// report until it gets a branch of its own.
void central_panel_ui(App& app) {
  if (is_admin_page(app.page))
    admin_page(app);
  else if (app.page == Page::Live)
    live_page(app);
  else if (app.page == Page::Wallboard)
    wallboard_page_ui(app);
  else
    report_page(app);
}
