// The templates tab: one row per template with its edit button, the new-template button,
// and the form with the variables' help.
#include <imgui.h>
#include <imgui_stdlib.h>

#include <optional>

#include "app/admin/admin.h"
#include "app/admin/schedules.h"
#include "app/admin/templates.h"
#include "gui/admin/admin_widgets_ui.h"
#include "gui/admin/email_parts_ui.h"
#include "gui/widgets/style.h"
#include "gui/widgets/widgets.h"
#include "model/format.h"
#include "gui/widgets/layout_ui.h"

namespace {
// One row gives a single-line input, more give a multiline box tall enough for that many lines
// plus the frame padding: 6 rows of 14 pixels with a padding of 3 make 6 × 14 + 2 × 3 = 90 pixels.
// The record is written only when the text changes.
void text_field(Json& record, const char* key, const char* id, int rows) {
  std::string value = json_text(member(record, key));
  bool changed = false;
  if (rows > 1) {
    float h = ImGui::GetTextLineHeight() * static_cast<float>(rows) + ImGui::GetStyle().FramePadding.y * 2;
    changed = ImGui::InputTextMultiline(id, &value, ImVec2(480, h));
  } else {
    ImGui::SetNextItemWidth(480);
    changed = ImGui::InputText(id, &value);
  }
  layout_item("input", id, value);
  if (changed) record[key] = value;
}

void template_form_fields(Json& record) {
  admin_form_row("Όνομα");
  text_field(record, "name", "##tpl_name", 1);
  admin_form_row("Θέμα");
  text_field(record, "subject", "##tpl_subject", 1);
  admin_form_row("Κείμενο");
  text_field(record, "body", "##tpl_body", 6);
}
}  // namespace

void templates_tab_ui(App& app, Actions& out) {
  AdminState& a = app.admin;
  Json items = extract_reply_items(admin_resource(a, AdminResource::Templates));
  std::optional<Json> to_open;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Json& item = items[i];
    // The edit buttons share one caption; the index in the id stack keeps their ids apart.
    ImGui::PushID(static_cast<int>(i));
    ImGui::AlignTextToFramePadding();
    bold_text(json_text(member(item, "name")), 14);
    ImGui::SameLine();
    label_colored(json_text(member(item, "subject")), colors::subtitle);
    ImGui::SameLine();
    if (button("Επεξεργασία")) to_open = item;
    ImGui::PopID();
  }
  if (button("+ Νέο πρότυπο")) to_open = new_template_record();
  // Replaces whatever record the shared admin form held, including unsaved edits.
  if (to_open) open_record_form(a.admin_form, AdminResource::Templates, *to_open);

  AdminFormState& form = a.admin_form;
  if (form.kind != AdminResource::Templates || !form.record.is_object()) return;
  ImGui::Separator();
  if (begin_admin_form("tpl_form")) {
    template_form_fields(form.record);
    end_admin_form();
  }
  label_wrapped(TEMPLATE_VARIABLES_NOTE, &colors::subtitle);
  // Only a stored template with an integer id can be deleted, and only after a yes.
  static const Json no_record = Json::object();
  // A new template has no integer id, so the buttons are given an empty object in place of the
  // record. That object is static so that both choices are existing objects and the record is not
  // copied in each frame.
  bool stored = json_signed_int(member(form.record, "id")).has_value();
  FormButtons b = form_buttons_ui(stored ? form.record : no_record, a.admin_error);
  if (b.save) out.push_back(template_save_write(form.record));
  // Puts the question straight into the admin state, together with the current session, instead of
  // queuing an action as the save does.
  if (b.remove) a.admin_confirm = template_delete_confirm(form.record, app.session.session);
  // Comes after save and remove because both read the record; null closes the form from the next
  // frame on.
  if (b.cancel) form.record = Json();
}
