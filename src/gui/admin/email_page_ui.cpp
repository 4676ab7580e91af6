// The e-mail page: the row of three tabs, the chosen tab's content, the send log, and the
// question a send-now or a delete waits on.
#include <imgui.h>

#include "app/admin/admin.h"
#include "app/admin/email_page.h"
#include "app/admin/sendlog.h"
#include "gui/admin/admin_pages_ui.h"
#include "gui/admin/email_parts_ui.h"
#include "gui/admin/form_parts_ui.h"
#include "gui/widgets/table_ui.h"
#include "gui/widgets/widgets.h"
#include "gui/widgets/layout_ui.h"

namespace {
void email_tabs_ui(AdminState& a) {
  for (std::size_t i = 0; i < EMAIL_TABS.size(); ++i) {
    const auto& tab = EMAIL_TABS[i];
    if (i) ImGui::SameLine(0, 14);
    std::string text(tab.label);
    ImVec2 size = ImGui::CalcTextSize(text.c_str());
    if (ImGui::Selectable(text.c_str(), a.admin_tab == tab.value, 0, size)) email_tab_click(a, tab.value);
    layout_item("select", text);
  }
}

void sendlog_tab_ui(const AdminState& a) {
  Table t = sendlog_table(extract_reply_items(admin_resource(a, AdminResource::Sendlog)));
  show_table(t, true);  // a header click does not sort this table
}
}  // namespace

void email_page_ui(App& app, Actions& out) {
  AdminState& a = app.admin;
  email_tabs_ui(a);
  ImGui::Dummy(ImVec2(0, 6));
  switch (a.admin_tab) {
    case 0: schedules_tab_ui(app, out); break;
    case 1: templates_tab_ui(app, out); break;
    default: sendlog_tab_ui(a); break;
  }
}
