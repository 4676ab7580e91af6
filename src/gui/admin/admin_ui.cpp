// The frame of every administration page: the heading row, the banners, the body in its
// scroll area, dispatched by page.
#include "gui/admin/admin_ui.h"
#include "gui/admin/admin_pages_ui.h"

#include <imgui.h>

#include "app/admin/admin.h"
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

void resource_counts_ui(const App& app) {
  for (const auto& name : page_resources(app.page)) {
    std::size_t n = extract_reply_items(admin_resource(app.admin, name)).size();
    label(name + ": " + fmt_count(static_cast<double>(n)));
  }
}

void admin_pages_ui(App& app, Actions& out) {
  switch (app.page) {
    case Page::Saved: saved_page_ui(app, out); break;
    case Page::Email: email_page_ui(app, out); break;
    case Page::Shifts: shifts_page_ui(app, out); break;
    case Page::Users: users_page_ui(app, out); break;
    case Page::Activity: activity_page_ui(app, out); break;
    case Page::Settings: settings_page_ui(app, out); break;
    default: break;
  }
}

void admin_page_ui(App& app, Actions& out) {
  admin_header_ui(app, out);
  if (!app.admin.admin_error.empty()) label_wrapped(app.admin.admin_error, &colors::error);
  if (!app.admin.admin_ok.empty()) label_wrapped(app.admin.admin_ok, &colors::success);
  ImGui::Separator();
  ImGui::BeginChild("admin_scroll", ImVec2(0, 0), false);
  admin_pages_ui(app, out);
  ImGui::EndChild();
}

