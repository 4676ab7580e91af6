// The users page: the accounts and the form of the one being edited or created, with its
// hidden password field.
#include <imgui.h>
#include <imgui_stdlib.h>

#include <optional>

#include "app/admin/admin.h"
#include "app/admin/users_page.h"
#include "gui/admin/admin_pages_ui.h"
#include "gui/admin/admin_widgets_ui.h"
#include "gui/widgets/style.h"
#include "gui/widgets/widgets.h"
#include "model/format.h"
#include "gui/widgets/layout_ui.h"

namespace {
// The username can be typed only while the account is new; for an existing one it is plain text.
// Edits go straight into the record, and the two boxes write their key only when clicked, so a
// default shown for a missing key is not stored by itself.
void user_form_fields(Json& record, bool is_new) {
  if (!begin_admin_form("user_form")) return;
  admin_form_row("Χρήστης");
  if (is_new)
    record_text_field("##username", record, "username", 200);
  else
    label(json_text(member(record, "username")));
  admin_form_row("Ονοματεπώνυμο");
  record_text_field("##name", record, "name", 260);
  admin_form_row("Ενεργός");
  bool enabled = user_enabled_box(record);
  if (ImGui::Checkbox("##enabled", &enabled)) record["enabled"] = enabled;
  layout_item("check", "##enabled");
  admin_form_row("Ενέργειες σε κλήσεις");
  bool can_act = user_can_act_box(record);
  // ImGui shows the part before ## and uses the whole string as the id.
  if (ImGui::Checkbox((ui_text(USER_CAN_ACT_TEXT) + "##can_act").c_str(), &can_act)) record["can_act"] = can_act;
  layout_item("check", "##can_act", USER_CAN_ACT_TEXT);
  end_admin_form();
}

// The password is kept beside the record, not inside it, and layout_item gets only the field's id,
// never the typed text.
void password_field_ui(bool is_new, std::string& password) {
  ImGui::AlignTextToFramePadding();
  label(password_caption(is_new));
  ImGui::SameLine();
  ImGui::SetNextItemWidth(200);
  ImGui::InputText("##password", &password, ImGuiInputTextFlags_Password);
  layout_item("password", "##password");
}

// Clicks of one frame, returned so that user_form_ui can act on them once everything is drawn.
struct UserButtons {
  bool save = false;
  bool cancel = false;
};

UserButtons user_form_buttons_ui(const AdminState& a) {
  UserButtons b;
  {
    FontScope bold(FontFamily::Bold, 14);
    b.save = button("Αποθήκευση");
  }
  ImGui::SameLine();
  b.cancel = button("Άκυρο");
  if (admin_busy(a)) {
    ImGui::SameLine();
    spinner();
  }
  if (!a.admin_error.empty()) {
    ImGui::SameLine();
    label_colored(a.admin_error, colors::error);
  }
  return b;
}

void user_form_ui(AdminState& a, Actions& out) {
  AdminFormState& f = a.admin_form;
  // Decided once, before the fields can change the record, so that the username field and the
  // password caption agree within a frame.
  bool is_new = user_is_new(f.record);
  ImGui::Separator();
  user_form_fields(f.record, is_new);
  password_field_ui(is_new, f.password_input);
  UserButtons b = user_form_buttons_ui(a);
  if (b.save)
    if (auto write = user_form_save(a)) out.push_back(std::move(*write));
  if (b.cancel) {
    // Both are cleared: the null record hides the form, and the typed password does not stay
    // behind for the next account opened.
    f.record = Json();
    f.password_input.clear();
  }
}
}  // namespace

void users_page_ui(App& app, Actions& out) {
  AdminState& a = app.admin;
  admin_paragraph(USERS_INTRO);
  const Json items = extract_reply_items(admin_resource(a, AdminResource::Users));
  const std::vector<UserRow> rows = user_rows(items);
  std::optional<Json> to_edit;
  if (begin_admin_list("users_grid", USER_HEADERS)) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const UserRow& r = rows[i];
      admin_list_row();
      admin_cell(r.username);
      admin_cell(r.name);
      ImGui::TableNextColumn();
      label_colored(r.state, r.enabled ? colors::success : colors::error);
      admin_cell(r.can_act);
      admin_cell(r.last_login);
      ImGui::TableNextColumn();
      // An account without an id is listed but cannot be edited. The index is used for both rows
      // and items, so user_rows must keep the order and number of the items.
      if (!r.id) continue;
      ImGui::PushID(static_cast<int>(i));
      if (button("Επεξεργασία")) to_edit = items[i];
      ImGui::PopID();
    }
    end_admin_list();
  }
  if (button("+ Νέος χρήστης")) to_edit = new_user_record();
  if (to_edit) open_record_form(a.admin_form, AdminResource::Users, *to_edit);
  // Checked after opening, so a form opened by a click appears in the same frame; the kind keeps
  // out records of other admin pages.
  if (a.admin_form.kind == AdminResource::Users && a.admin_form.record.is_object()) user_form_ui(a, out);
}
