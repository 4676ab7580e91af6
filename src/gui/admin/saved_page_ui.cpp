// The saved-reports page: the stored definitions with their open and delete buttons, and
// the wizard's button for a new one.
#include <imgui.h>

#include <optional>

#include "app/admin/admin.h"
#include "app/admin/saved_page.h"
#include "gui/admin/admin_pages_ui.h"
#include "gui/admin/admin_widgets_ui.h"
#include "gui/admin/form_parts_ui.h"
#include "gui/widgets/style.h"
#include "gui/widgets/widgets.h"

void saved_page_ui(App& app, Actions& out) {
  admin_paragraph(SAVED_INTRO);
  admin_space(6);
  const Json items = extract_reply_items(admin_resource(app.admin, AdminResource::Saved));
  const std::vector<SavedRow> rows = saved_rows(items, app.session.meta);
  // Wider than the page at the smallest window: it scrolls sideways on its own.
  begin_wide_area("saved_area");
  if (begin_admin_list("saved_grid", SAVED_HEADERS)) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const SavedRow& r = rows[i];
      admin_list_row();
      admin_cell(r.name);
      admin_cell(r.kind);
      admin_cell(r.period);
      admin_cell(r.queues);
      admin_cell(r.agents);
      ImGui::TableNextColumn();
      ImGui::PushID(static_cast<int>(i));
      if (button("Άνοιγμα")) out.push_back(act::OpenSavedReport{items[i]});
      if (r.id) {
        ImGui::SameLine();
        if (button("🗑"))
          if (auto question = saved_delete_confirm(items[i])) out.push_back(act::AskAdminConfirm{std::move(*question)});
        hover_hand("Διαγραφή");
      }
      ImGui::PopID();
    }
    wide_area_note_table();
    end_admin_list();
  }
  end_wide_area();
  if (rows.empty()) label_colored(SAVED_EMPTY, colors::secondary);
  admin_space(6);
  FontScope bold(FontFamily::Bold, 14);
  if (button("+ Νέα αναφορά (οδηγός)")) out.push_back(act::OpenWizard{});
}
