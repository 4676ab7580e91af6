// The caller-name section of the settings page: the database view and the CSV file on a
// share, each with its «Χρήση» row and editors, the refresh choice and the connection test.
#include <imgui.h>
#include <imgui_stdlib.h>

#include "app/admin/phonebook.h"
#include "gui/admin/form_parts_ui.h"
#include "gui/admin/settings_parts_ui.h"
#include "gui/widgets/style.h"
#include "gui/widgets/widgets.h"
#include "model/format.h"
#include "gui/widgets/layout_ui.h"

namespace {
const ImVec4& tone_color(NoteTone t) {
  switch (t) {
    case NoteTone::Success: return colors::success;
    case NoteTone::Error: return colors::error;
    default: return colors::subtitle;
  }
}

// Shows the text for the item drawn just before the call, wrapped at 30 font sizes: with a
// 16-pixel font, 480 pixels. The flags let test_row keep its hint over a disabled button.
void wrapped_hover_text(std::string_view text, ImGuiHoveredFlags flags = 0) {
  if (!ImGui::IsItemHovered(flags)) return;
  ImGui::BeginTooltip();
  ImGui::PushTextWrapPos(ImGui::GetFontSize() * 30);
  label(text);
  ImGui::PopTextWrapPos();
  ImGui::EndTooltip();
}

// The record keeps a ticked box as the text "1" and an unticked one as empty text. The tested flag
// is only read here; ticking the box does not change it.
void use_row(Json& record, const char* on_key, const char* tested_key) {
  bool on = json_text(member(record, on_key)) == "1";
  bool tested = json_text(member(record, tested_key)) == "1";
  ImGui::BeginGroup();
  // Both sections show the same caption, so the key after ## keeps the ids apart: Χρήση##pb_on and
  // Χρήση##pb2_on.
  std::string id = std::string("Χρήση##") + on_key;
  if (ImGui::Checkbox(id.c_str(), &on)) record[on_key] = on ? "1" : "";
  layout_item("check", id);
  wrapped_hover_text("Τα ονόματα χρησιμοποιούνται μόνο όταν είναι τσεκαρισμένο και οι αποθηκευμένες τιμές πέρασαν τον «Έλεγχος σύνδεσης»");
  ImGui::SameLine();
  // Computed after the checkbox, so the note follows a click in the same frame.
  ToneText note = phonebook_use_note(on, tested);
  ImGui::AlignTextToFramePadding();
  small_note(note.text, tone_color(note.tone));
  ImGui::EndGroup();
}

// Draws one grid row per field. The hidden id comes from the field's key, so the keys within one
// grid must differ.
void field_rows(Json& record, const std::vector<PhonebookField>& fields) {
  for (const auto& f : fields) {
    help_grid_row(f.caption);
    std::string id = "##" + std::string(f.key);
    std::string value = json_text(member(record, f.key));
    ImGuiInputTextFlags flags = f.password ? ImGuiInputTextFlags_Password : 0;
    ImGui::SetNextItemWidth(f.width);
    bool changed = f.placeholder.empty()
                       ? ImGui::InputText(id.c_str(), &value, flags)
                       : ImGui::InputTextWithHint(id.c_str(), ui_text(f.placeholder).c_str(), &value, flags);
    // A password is reported with empty text, so its characters stay out of the layout record.
    layout_item(f.password ? "password" : "input", id, f.password ? std::string() : value);
    // Written only on an edit: drawing a field does not add a member the record lacks.
    if (changed) record[std::string(f.key)] = value;
    help_grid_help(f.help);
  }
}

void type_row(Json& record) {
  // Read once for the frame: after a choice the drop-down's own text and highlight change on the
  // next frame, while the field rows below are already built from the changed record.
  bool mysql = phonebook_is_mysql(record);
  help_grid_row("Τύπος");
  if (combo_begin("##pb_type", 200, mysql ? "MySQL / MariaDB" : "MS-SQL Server")) {
    if (ImGui::Selectable("MS-SQL Server", !mysql)) choose_pb_type(record, false);
    layout_item("select", "MS-SQL Server");
    if (ImGui::Selectable("MySQL / MariaDB", mysql)) choose_pb_type(record, true);
    layout_item("select", "MySQL / MariaDB");
    combo_end();
  }
  help_grid_help("");
}

void refresh_row(Json& record) {
  std::string current = json_text(member(record, "pb_refresh"));
  ImGui::AlignTextToFramePadding();
  label("Ανανέωση ονομάτων");
  ImGui::SameLine();
  if (combo_begin("##pb_refresh", 230, pb_refresh_text(current))) {
    for (const auto& c : PB_REFRESH_CHOICES)
    {
      if (ImGui::Selectable(std::string(c.text).c_str(), pb_refresh_selected(current, c.value)))
        record["pb_refresh"] = std::string(c.value);
      layout_item("select", c.text);
    }
    combo_end();
  }
  ImGui::SameLine();
  small_note("για μεγάλους καταλόγους (δεκάδες χιλιάδες επαφές) επιλέξτε «τη νύχτα»", colors::subtitle);
}

// The test flag is only raised here and not cleared, so the caller must start it from false.
void test_row(const Json& record, bool busy, bool& test) {
  ImGui::BeginDisabled(busy);
  if (button("Έλεγχος σύνδεσης")) test = true;
  ImGui::EndDisabled();
  // ImGui does not count a disabled button as hovered by default; the flag keeps the hint
  // available while busy.
  wrapped_hover_text("Συνδέεται με τις τιμές της οθόνης (χωρίς αποθήκευση) και δείχνει τι βρίσκει στο view",
          ImGuiHoveredFlags_AllowWhenDisabled);
  // Reads the refresh choice from the record again, so a change made in refresh_row counts in the
  // same frame. A warning is shown only beside a status line.
  PbStatusLine status = pb_status_line(json_text(member(record, "pb_status")), json_text(member(record, "pb_refresh")));
  if (!status.line) return;
  ImGui::SameLine();
  ImGui::AlignTextToFramePadding();
  small_note(status.line->text, tone_color(status.line->tone));
  if (status.warning.empty()) return;
  ImGui::SameLine();
  small_note(status.warning, colors::error);
}
}  // namespace

void phonebook_section_ui(Json& record, bool busy, bool& test) {
  ImGui::Dummy(ImVec2(0, 14));
  bold_text("Τηλεφωνικός κατάλογος (ονόματα καλούντων)", 15);
  small_note("Ονόματα καλούντων από ένα view σε βάση δεδομένων (MS-SQL ή MySQL) και/ή ένα αρχείο CSV σε κοινόχρηστο "
             "φάκελο (μόνο ανάγνωση). Οι κωδικοί μένουν στο τηλεφωνικό κέντρο και δεν εμφανίζονται ξανά.",
             colors::subtitle);
  ImGui::Dummy(ImVec2(0, 4));
  // The presence of pb_type decides the heading and the type row, whatever its value: an empty
  // text still shows the row.
  bool has_type = record.contains("pb_type");
  bold_text(has_type ? "View σε βάση δεδομένων" : "MS-SQL view", 13.5f);
  use_row(record, "pb_on", "pb_tested_ok");
  if (begin_help_grid("pb_form", 8)) {
    if (has_type) type_row(record);
    field_rows(record, phonebook_db_fields(record));
    end_help_grid();
  }
  // Also tested by presence: without pb2_share in the record the whole CSV part is left out.
  if (record.contains("pb2_share")) {
    ImGui::Dummy(ImVec2(0, 8));
    bold_text("Αρχείο CSV σε κοινόχρηστο φάκελο Windows", 13.5f);
    small_note("Π.χ. ο τηλεφωνικός κατάλογος content.csv ενός προγράμματος τηλεφωνίας υπολογιστή, σε κοινόχρηστο "
               "φάκελο· αν ένας αριθμός υπάρχει και στα δύο, ισχύει το όνομα της βάσης",
               colors::subtitle);
    use_row(record, "pb2_on", "pb2_tested_ok");
    if (begin_help_grid("pb2_form", 8)) {
      field_rows(record, phonebook_csv_fields(record));
      end_help_grid();
    }
  }
  ImGui::Dummy(ImVec2(0, 6));
  refresh_row(record);
  ImGui::Dummy(ImVec2(0, 4));
  test_row(record, busy, test);
}
