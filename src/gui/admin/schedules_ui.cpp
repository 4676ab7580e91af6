// The schedules tab: the list with each row's edit and send-now buttons, the new-schedule
// button, and the schedule form (reports, recipients, frequency, time, template, active).
#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <climits>
#include <optional>

#include "app/admin/admin.h"
#include "app/admin/schedules.h"
#include "gui/admin/admin_widgets_ui.h"
#include "gui/admin/email_parts_ui.h"
#include "gui/admin/form_parts_ui.h"
#include "gui/widgets/style.h"
#include "gui/widgets/widgets.h"
#include "model/format.h"
#include "gui/widgets/layout_ui.h"

namespace {
void hover_text_when_disabled(std::string_view text) {
  if (text.empty() || !ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) return;
  ImGui::BeginTooltip();
  label(text);
  ImGui::EndTooltip();
}

// The record must already be an object; schedules_tab_ui checks this before it draws the form.
void text_member(Json& record, const char* key, const char* id, float width) {
  std::string value = json_text(member(record, key));
  ImGui::SetNextItemWidth(width);
  if (ImGui::InputText(id, &value)) record[key] = value;
  layout_item("input", id, value);
}

void report_checklist(Json& record, const Json& saved, const std::vector<std::string>& pdf_types) {
  ReportChecklist list = schedule_report_checklist(record, saved, pdf_types);
  ImGui::BeginGroup();
  for (std::size_t i = 0; i < list.boxes.size(); ++i) {
    const ReportCheck& box = list.boxes[i];
    // The boxes share the id ##report; the index on the id stack tells them apart.
    ImGui::PushID(static_cast<int>(i));
    // The inner group makes the box and its text one item, so the hint after it answers over
    // either, also when the report is disabled.
    ImGui::BeginGroup();
    ImGui::BeginDisabled(!box.enabled);
    bool ticked = box.ticked;
    if (ImGui::Checkbox("##report", &ticked)) set_report_ticked(record, box.id, ticked);
    layout_item("check", "##report", box.text);
    ImGui::SameLine();
    label(box.text);
    ImGui::EndDisabled();
    ImGui::EndGroup();
    hover_text_when_disabled(box.hover);
    ImGui::PopID();
  }
  if (list.grey_note) label_colored("Οι αναφορές με γκρι χρώμα δεν έχουν PDF και δεν μπορούν να σταλούν με email.", colors::subtitle);
  ImGui::EndGroup();
}

// A mode that equals none of the keys leaves the buttons all unselected. A click writes only the
// mode: weekdays and monthday set for another frequency stay in the record.
void mode_selector(Json& record) {
  std::string mode = json_text(member(record, "mode"));
  for (std::size_t i = 0; i < SCHEDULE_MODES.size(); ++i) {
    if (i) ImGui::SameLine();
    std::string text(SCHEDULE_MODES[i].label);
    if (ImGui::RadioButton(text.c_str(), mode == SCHEDULE_MODES[i].key)) record["mode"] = std::string(SCHEDULE_MODES[i].key);
    layout_item("radio", text);
  }
}

void weekday_toggles(Json& record) {
  auto days = integer_members(record, "weekdays");
  for (std::size_t j = 0; j < WEEKDAY_SHORT.size(); ++j) {
    if (j) ImGui::SameLine();
    // The position in the label row is the stored day number: weekdays holding 0 and 4 tick the
    // first and the fifth box.
    auto day = static_cast<std::int64_t>(j);
    bool ticked = std::find(days.begin(), days.end(), day) != days.end();
    std::string text(WEEKDAY_SHORT[j]);
    if (ImGui::Checkbox(text.c_str(), &ticked)) set_weekday(record, day, ticked);
    layout_item("check", text);
  }
}

void template_picker(Json& record, const Json& templates) {
  if (!combo_begin("##tpl", 260, template_shown_name(record, templates))) return;
  for (std::size_t i = 0; i < templates.size(); ++i) {
    const Json& t = templates[i];
    // Templates may share a name, so the index keeps their ids apart.
    ImGui::PushID(static_cast<int>(i));
    if (selectable_text(json_text(member(t, "name")), template_is_chosen(record, t))) record["template_id"] = member(t, "id");
    ImGui::PopID();
  }
  combo_end();
}

void schedule_form_fields(AdminFormState& form, const Json& saved, const std::vector<std::string>& pdf_types,
                          const Json& templates) {
  Json& record = form.record;
  admin_form_row("Όνομα");
  text_member(record, "name", "##sched_name", 360);
  admin_form_row("Αναφορές (PDF)");
  report_checklist(record, saved, pdf_types);
  admin_form_row("Παραλήπτες");
  // Room for two lines: with a 16-pixel line and a padding of 3, 2 × 16 + 2 × 3 = 38 pixels.
  float h = ImGui::GetTextLineHeight() * 2 + ImGui::GetStyle().FramePadding.y * 2;
  // Recipients are edited as one text kept in the form, not in the record; the save is built from
  // the whole form, so it receives both.
  ImGui::InputTextMultiline("##recipients", &form.recipients_text, ImVec2(360, h));
  layout_item("input", "##recipients", form.recipients_text);
  // No other widget may come between the editor and this call, as the hint is placed by the last
  // item's rectangle.
  hint_over_last_item(form.recipients_text.empty(), "email, χωρισμένα με κόμμα");
  admin_form_row("Συχνότητα");
  mode_selector(record);
  // Read again after the buttons, so a click on another frequency swaps the extra row in the same
  // frame.
  std::string mode = json_text(member(record, "mode"));
  if (mode == "weekly") {
    admin_form_row("Ημέρες");
    weekday_toggles(record);
  } else if (mode == "monthly") {
    admin_form_row("Ημέρα του μήνα");
    // The drag field takes an int, so a larger 64-bit value is limited first: 4294967297 becomes
    // 2147483647, where a plain cast would wrap to 1.
    int day = static_cast<int>(std::clamp<std::int64_t>(schedule_monthday(record), INT_MIN, INT_MAX));
    ImGui::SetNextItemWidth(90);
    // Every month has the days 1 to 28; a typed 31 becomes 28. At a speed of 0.2, dragging 10
    // pixels moves two days.
    if (ImGui::DragInt("##monthday", &day, 0.2f, 1, 28, "%d", ImGuiSliderFlags_AlwaysClamp))
      record["monthday"] = std::clamp(day, 1, 28);
    layout_item("drag", "##monthday", std::to_string(day));
  }
  admin_form_row("Ώρα (ΩΩ:ΛΛ)");
  text_member(record, "at_time", "##at_time", 60);
  admin_form_row("Πρότυπο email");
  template_picker(record, templates);
  admin_form_row("Ενεργό");
  bool enabled = schedule_enabled(record);
  if (ImGui::Checkbox("##enabled", &enabled)) record["enabled"] = enabled;
  layout_item("check", "##enabled");
}
}  // namespace

void schedules_tab_ui(App& app, Actions& out) {
  AdminState& a = app.admin;
  Json items = extract_reply_items(admin_resource(a, AdminResource::Schedules));
  Json saved = extract_reply_items(admin_resource(a, AdminResource::Saved));
  // The edit and new buttons only note a record here; the form is opened once the list is
  // finished.
  std::optional<Json> to_open;
  begin_wide_area("sched_area");
  if (begin_admin_list("sched_grid", {"Όνομα", "Πότε", "Αναφορές", "Παραλήπτες", "Τελευταία αποστολή", ""})) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      const Json& item = items[i];
      ScheduleRow row = schedule_row(item, saved);
      admin_list_row();
      // Done by hand instead of through admin_cell, which takes no colour for an inactive
      // schedule; the name is still reported with layout_table_cell below.
      ImGui::TableNextColumn();
      if (row.inactive)
        label_colored(row.name, colors::secondary);
      else
        label(row.name);
      layout_table_cell(row.name);
      admin_cell(row.when);
      admin_cell(row.reports);
      admin_cell(row.recipients);
      admin_cell(row.last_run);
      // The sixth column, under the empty header: the five text cells must come before it, in
      // header order.
      ImGui::TableNextColumn();
      ImGui::PushID(static_cast<int>(i));
      if (button("Επεξεργασία")) to_open = item;
      // Sending mails real recipients: only a stored schedule, and only after a yes.
      if (row.id) {
        ImGui::SameLine();
        // Sends nothing itself: it stores a question tied to the current session, and
        // admin_confirm_ui draws it and passes on the answer.
        if (button("✉ Αποστολή τώρα")) a.admin_confirm = schedule_send_confirm(item, *row.id, app.session.session);
      }
      ImGui::PopID();
    }
    wide_area_note_table();
    end_admin_list();
  }
  end_wide_area();
  if (button("+ Νέο πρόγραμμα"))
    to_open = new_schedule_record(extract_reply_items(admin_resource(a, AdminResource::Templates)));
  // Comes before the test below, so the form appears in the frame of the click.
  if (to_open) open_record_form(a.admin_form, AdminResource::Schedules, *to_open);
  // Both tests are needed: the form state may hold another kind of record, and cancelling leaves a
  // null record, which closes the form from the next frame on.
  if (a.admin_form.kind == AdminResource::Schedules && a.admin_form.record.is_object()) schedule_form_ui(app, saved, out);
}

void schedule_form_ui(App& app, const Json& saved, Actions& out) {
  AdminState& a = app.admin;
  AdminFormState& form = a.admin_form;
  Json templates = extract_reply_items(admin_resource(a, AdminResource::Templates));
  ImGui::Dummy(ImVec2(0, 10));
  ImGui::Separator();
  label_colored(schedule_service_level_note(app.session.meta), colors::subtitle);
  bold_text(schedule_form_title(form.record), 16);
  if (begin_admin_form("sched_form")) {
    schedule_form_fields(form, saved, pdf_report_types(app.session.meta), templates);
    end_admin_form();
  }
  label_wrapped("Η περίοδος κάθε αναφοράς είναι αυτή της αποθηκευμένης αναφοράς (π.χ. «Προηγούμενη εβδομάδα»). "
                "Αποστολή μόνο από τον ενεργό κόμβο, έλεγχος κάθε 5 λεπτά.",
                &colors::subtitle);
  static const Json no_record = Json::object();
  // Without an integer id the buttons get an empty object instead of the record, so no delete is
  // offered for a schedule that is not stored.
  bool stored = json_signed_int(member(form.record, "id")).has_value();
  FormButtons b = form_buttons_ui(stored ? form.record : no_record, a.admin_error);
  // Saving queues a write and leaves the form open, while deleting only stores a question to be
  // answered first.
  if (b.save) out.push_back(schedule_save_write(form));
  if (b.remove) a.admin_confirm = schedule_delete_confirm(form.record, app.session.session);
  // Comes last, because it empties the record that the save and delete lines read.
  if (b.cancel) form.record = Json();
}
