// The shifts page: the list of working shifts and the form of the one being edited.
#include <imgui.h>

#include <optional>

#include "app/admin/admin.h"
#include "app/admin/shifts_page.h"
#include "gui/admin/admin_pages_ui.h"
#include "gui/admin/admin_widgets_ui.h"
#include "gui/widgets/widgets.h"
#include "model/format.h"
#include "gui/widgets/layout_ui.h"

namespace {
// Days 0 to 6 index both the record's ticks and WEEKDAY_SHORT. The ticks are read from the record
// in each frame, so it stays the only copy of the choice.
void shift_weekday_toggles(Json& record) {
  for (int day = 0; day < 7; ++day) {
    if (day > 0) ImGui::SameLine();
    bool ticked = shift_day_ticked(record, day);
    if (ImGui::Checkbox(ui_text(WEEKDAY_SHORT[static_cast<std::size_t>(day)]).c_str(), &ticked))
      set_shift_day(record, day, ticked);
    layout_item("check", WEEKDAY_SHORT[static_cast<std::size_t>(day)]);
  }
}

void shift_form_ui(AdminState& a, Actions& out) {
  Json& record = a.admin_form.record;
  ImGui::Separator();
  if (begin_admin_form("shift_form")) {
    admin_form_row("Όνομα");
    record_text_field("##name", record, "name", 260);
    admin_form_row("Έναρξη (ΩΩ:ΛΛ)");
    record_text_field("##start", record, "start_time", 60);
    admin_form_row("Λήξη (ΩΩ:ΛΛ)");
    record_text_field("##end", record, "end_time", 60);
    admin_form_row("Ημέρες");
    shift_weekday_toggles(record);
    end_admin_form();
  }
  FormButtons b = form_buttons_ui(record, a.admin_error);
  if (b.save) out.push_back(shift_save_write(record));
  // Removal only queues a question, and nothing at all when shift_delete_confirm returns none.
  if (b.remove)
    if (auto question = shift_delete_confirm(record)) out.push_back(act::AskAdminConfirm{std::move(*question)});
  // Must stay last, since save and remove read the record. A null record means a closed form: the
  // page draws it only for an object.
  if (b.cancel) record = Json();
}
}  // namespace

void shifts_page_ui(App& app, Actions& out) {
  AdminState& a = app.admin;
  admin_paragraph(SHIFTS_INTRO);
  const Json items = extract_reply_items(admin_resource(a, AdminResource::Shifts));
  const std::vector<ShiftRow> rows = shift_rows(items);
  // Holds the clicked record until the list is finished; the form is then opened once, and drawn
  // in the same frame.
  std::optional<Json> to_edit;
  if (begin_admin_list("shift_grid", SHIFT_HEADERS)) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      admin_list_row();
      admin_cell(rows[i].name);
      admin_cell(rows[i].hours);
      admin_cell(rows[i].days);
      ImGui::TableNextColumn();
      // Without an id the action cell stays empty. The button copies items[i], so shift_rows must
      // give one row per item, in the same order.
      if (!rows[i].id) continue;
      ImGui::PushID(static_cast<int>(i));
      if (button("Επεξεργασία")) to_edit = items[i];
      ImGui::PopID();
    }
    end_admin_list();
  }
  if (button("+ Νέα βάρδια")) to_edit = new_shift_record();
  if (to_edit) open_record_form(a.admin_form, AdminResource::Shifts, *to_edit);
  // The form state is shared with the other admin pages, so the kind is checked to keep their
  // records out of this form.
  if (a.admin_form.kind == AdminResource::Shifts && a.admin_form.record.is_object()) shift_form_ui(a, out);
}
