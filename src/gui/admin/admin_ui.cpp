// The frame of every administration page: the heading row, the banners, the body in its
// scroll area, dispatched by page, and the question asked before a deletion.
#include "gui/admin/admin_ui.h"
#include "gui/admin/admin_pages_ui.h"

#include <imgui.h>

#include "app/admin/admin.h"
#include "app/admin/email_page.h"
#include "gui/widgets/layout_ui.h"
#include "gui/widgets/style.h"
#include "gui/widgets/widgets.h"
#include "model/format.h"

void admin_header_ui(App& app, Actions& out) {
  bold_text(page_title(app.page), 20);
  ImGui::SameLine();
  if (button("⟳ Ανανέωση")) out.push_back(act::ReloadAdmin{});
  if (admin_busy(app.admin)) {
    ImGui::SameLine();
    spinner();
  }
}

namespace {
constexpr AdminPageDrawing kAdminPageDrawings[] = {
    {Page::Saved, saved_page_ui},       {Page::Email, email_page_ui},       {Page::Shifts, shifts_page_ui},
    {Page::Users, users_page_ui},       {Page::Activity, activity_page_ui}, {Page::Settings, settings_page_ui},
};
}  // namespace

std::span<const AdminPageDrawing> admin_page_drawings() { return kAdminPageDrawings; }

void admin_pages_ui(App& app, Actions& out) {
  for (const auto& d : kAdminPageDrawings)
    if (d.page == app.page) return d.draw(app, out);
}

namespace {
// The question of a pending deletion, in a small window over the page. Not an ImGui modal:
// a modal left open while another screen is drawn (the login screen after an expired
// session) would block every click there.
void admin_confirm_ui(AdminState& a, std::uint64_t session, Actions& out) {
  if (!pending_confirm(a, session)) return;
  const ImGuiViewport* vp = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(vp->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowFocus();  // kept above the page it asks about
  bool open = true;
  bool yes = false, no = false;
  if (ImGui::Begin("Επιβεβαίωση###admin_confirm", &open,
                   ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings)) {
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 460);
    label(a.admin_confirm->question);
    ImGui::PopTextWrapPos();
    ImGui::Spacing();
    ImGui::PushStyleColor(ImGuiCol_Text, colors::error);
    yes = button(a.admin_confirm->yes);
    ImGui::PopStyleColor();
    ImGui::SameLine();
    no = button("Άκυρο") || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape));
  }
  ImGui::End();
  if (yes || no || !open) out.push_back(act::AnswerAdminConfirm{yes});
}

// A write's outcome above the page, recorded under its own name whatever it says.
void admin_banner(const char* name, const std::string& text, const ImVec4& color) {
  if (text.empty()) return;
  label_wrapped(text, &color);
  layout_item("label", name, text);
}
}  // namespace

void admin_page_ui(App& app, Actions& out) {
  admin_header_ui(app, out);
  admin_banner("admin_error", app.admin.admin_error, colors::error);
  admin_banner("admin_info", app.admin.admin_ok, colors::success);
  ImGui::Separator();
  ImGui::BeginChild("admin_scroll", ImVec2(0, 0), false);
  // While a deletion is asked, the page under the question waits for the answer.
  bool asking = app.admin.admin_confirm.has_value();
  if (asking) ImGui::BeginDisabled();
  admin_pages_ui(app, out);
  if (asking) ImGui::EndDisabled();
  ImGui::EndChild();
  admin_confirm_ui(app.admin, app.session.session, out);
}

