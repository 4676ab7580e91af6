// The settings page: the general settings grid, the logo preview, the caller-name section
// and the save row; the save, the connection test and the logo choice run after drawing.
#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <climits>

#include "app/admin/phonebook.h"
#include "app/admin/settings_page.h"
#include "base/text_helpers.h"
#include "gui/admin/admin_pages_ui.h"
#include "gui/admin/form_parts_ui.h"
#include "gui/admin/settings_parts_ui.h"
#include "gui/widgets/style.h"
#include "gui/widgets/widgets.h"
#include "model/format.h"
#include "gui/widgets/layout_ui.h"

namespace {
// Runs inside ImGui after each edit and trims the live buffer, so text beyond COMPANY_MAX_CHARS is
// gone before the caller's string is read. The limit is turned into a byte count first because
// Greek letters take two bytes each in UTF-8: ten of them are 20 bytes. text_row installs it for
// every field it draws, so the sender address is cut at the same length as the company name.
int keep_company_length(ImGuiInputTextCallbackData* data) {
  if (data->EventFlag != ImGuiInputTextFlags_CallbackEdit) return 0;
  std::size_t keep = utf8_prefix_bytes(std::string_view(data->Buf, static_cast<std::size_t>(data->BufTextLen)),
                                       COMPANY_MAX_CHARS);
  // DeleteChars keeps the text length and cursor in step and marks the buffer as changed;
  // shortening the buffer by hand would not.
  if (keep < static_cast<std::size_t>(data->BufTextLen))
    data->DeleteChars(static_cast<int>(keep), data->BufTextLen - static_cast<int>(keep));
  return 0;
}

// Edits a copy read from the record in each frame and writes it back only on a change, so merely
// drawing the field neither adds a missing key nor turns another JSON type into text.
void text_row(Json& record, const char* key, const char* id, std::string_view hint) {
  std::string value = json_text(member(record, key));
  ImGui::SetNextItemWidth(260);
  bool changed = hint.empty()
                     ? ImGui::InputText(id, &value, ImGuiInputTextFlags_CallbackEdit, keep_company_length)
                     : ImGui::InputTextWithHint(id, std::string(hint).c_str(), &value, ImGuiInputTextFlags_CallbackEdit,
                                                keep_company_length);
  layout_item("input", id, value);
  if (changed) record[key] = value;
}

void settings_form_fields(Json& record, bool& pick_logo) {
  for (const auto& row : NUMERIC_SETTINGS) {
    help_grid_row(row.caption);
    int v = static_cast<int>(shown_setting_value(record, row));
    std::string id = "##" + std::string(row.key);
    ImGui::SetNextItemWidth(90);
    // The speed of 0.25 per pixel makes a 40-pixel drag move the value by about 10. AlwaysClamp
    // also limits typed numbers, and the result is stored as text: 15 becomes "15".
    if (ImGui::DragInt(id.c_str(), &v, 0.25f, row.min, row.max, "%d", ImGuiSliderFlags_AlwaysClamp))
      record[std::string(row.key)] = std::to_string(std::clamp(v, row.min, row.max));
    layout_item("drag", id, std::to_string(v));
    help_grid_help(row.help);
  }
  help_grid_row("Επωνυμία εταιρείας");
  text_row(record, "company", "##company", "");
  help_grid_help(
      "στην κεφαλίδα και στο υποσέλιδο των αναφορών PDF, στον αποστολέα των email και στον τίτλο της εφαρμογής");
  // A record without this key gets no row, and drawing the form does not add the key.
  if (record.contains("mail_from")) {
    help_grid_row("Αποστολέας email");
    text_row(record, "mail_from", "##mail_from", "reports@company.gr");
    help_grid_help("η διεύθυνση από την οποία φεύγουν τα email των αναφορών· κενό = η προεπιλογή του τηλεφωνικού κέντρου");
  }
  help_grid_row("Λογότυπο");
  ImGui::BeginGroup();
  logo_picker(record, pick_logo);
  ImGui::EndGroup();
  help_grid_help("PNG ή JPEG· εμφανίζεται πάνω δεξιά στις αναφορές PDF (οι μεγάλες εικόνες σμικρύνονται αυτόματα)");
}

void save_row(const std::string& error, bool& save) {
  {
    // The inner scope ends the bold font before the error text is drawn.
    FontScope f(FontFamily::Bold, 14);
    save = button("Αποθήκευση");
  }
  if (error.empty()) return;
  ImGui::SameLine();
  label_colored(error, colors::error);
}
}  // namespace

void settings_page_ui(App& app, Actions& out) {
  AdminState& a = app.admin;
  open_settings_form(a);
  Json& record = a.admin_form.record;
  if (!record.is_object()) {
    spinner();
    return;
  }
  // Set again in every frame while positive, so the demo position overrides manual scrolling.
  if (app.demo && app.demo->demo_scroll > 0) ImGui::SetScrollY(app.demo->demo_scroll);
  bool save = false, test = false, pick = false;
  if (begin_help_grid("settings_form", 10)) {
    settings_form_fields(record, pick);
    end_help_grid();
  }
  ImGui::Dummy(ImVec2(0, 6));
  // Looked up only after the fields, because logo_picker may have changed the record in this
  // frame. Null and the empty string draw nothing; a value of another type is passed on as text.
  const Json& logo = member(record, "logo");
  if (logo.is_string() && !logo.get_ref<const std::string&>().empty())
    logo_preview_ui(logo.get_ref<const std::string&>());
  else if (!logo.is_null() && !logo.is_string())
    logo_preview_ui(json_text(logo));
  if (record.contains("pb_server")) phonebook_section_ui(record, admin_busy(a), test);
  ImGui::Dummy(ImVec2(0, 8));
  save_row(a.admin_error, save);

  if (save) out.push_back(act::SaveSettings{});
  // The test body is built from the edited record, including changes made in this frame, not from
  // saved settings.
  if (test) out.push_back(act::AdminWrite{AdminWriteKind::PhonebookTest, "/phonebook/test", phonebook_test_body(record), {}});
  if (pick) out.push_back(act::PickLogo{});
}
