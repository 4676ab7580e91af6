// libFuzzer target: any JSON text becomes the reply of every administration resource and
// each of its records: the lists of saved reports, shifts, users, schedules, templates,
// the send and activity logs (with searches), every record opened in every form and
// turned into the body its save posts, the settings rows, the caller-name sources and the
// reply of their test. Input that is not JSON is skipped.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/admin/activity_page.h"
#include "app/admin/admin.h"
#include "app/admin/phonebook.h"
#include "app/admin/phonebook_lines.h"
#include "app/admin/saved_page.h"
#include "app/admin/schedules.h"
#include "app/admin/sendlog.h"
#include "app/admin/settings_page.h"
#include "app/admin/shifts_page.h"
#include "app/admin/templates.h"
#include "app/admin/users_page.h"

namespace {
std::size_t touched = 0;  // results feed it, so nothing can be optimised away
void touch(const std::string& s) { touched += s.size(); }
void touch(const Json& j) { touched += j.dump(-1, ' ', false, Json::error_handler_t::replace).size(); }
void touch(const Table& t) { touched += t.rows.size() + t.headers.size(); }

// Every reader of one record, as each form and list reads it.
void read_record(const Json& rec, const Json& items, const Json& meta) {
  const std::vector<std::string> pdf = pdf_report_types(meta);
  touch(schedule_description(rec));
  ScheduleRow row = schedule_row(rec, items);
  touch(row.when + row.reports + row.recipients);
  for (const auto& n : resolve_id_names(member(rec, "reports"), items)) touch(n);
  for (const auto& box : schedule_report_checklist(rec, items, pdf).boxes) touch(box.text);
  touched += static_cast<std::size_t>(schedule_monthday(rec)) + schedule_enabled(rec);
  touched += integer_members(rec, "reports").size() + integer_members(rec, "weekdays").size();
  touch(template_shown_name(rec, items));
  touched += template_is_chosen(rec, rec);
  if (auto id = template_choice_id(member(rec, "template_id"))) touched += static_cast<std::size_t>(*id);
  if (auto id = record_id(rec)) touched += static_cast<std::size_t>(*id);
  if (auto c = saved_delete_confirm(rec)) touch(c->question);
  if (auto c = shift_delete_confirm(rec)) touch(c->question);
  touch(shift_days_text(member(rec, "weekdays")));
  for (int day = 0; day < 8; ++day) touched += shift_day_ticked(rec, day);
  if (auto why = user_form_check(rec, "pw")) touched += why->size();
  touch(user_save_body(rec, ""));
  touched += user_is_new(rec) + user_enabled_box(rec) + user_can_act_box(rec);
  for (const auto& f : phonebook_db_fields(rec)) touched += f.key.size();
  for (const auto& f : phonebook_csv_fields(rec)) touched += f.key.size();
  touched += phonebook_is_mysql(rec);
  touch(phonebook_test_body(rec));
  for (const auto& s : NUMERIC_SETTINGS) touched += static_cast<std::size_t>(shown_setting_value(rec, s));
  touch(settings_save_body(rec));
  touch(clean_company(text(rec, "company")));
  PbStatusLine status = pb_status_line(text(rec, "pb_status"), text(rec, "pb_refresh"));
  touch(status.warning);
  touch(template_save_write(rec).body);
  touch(template_delete_write(rec).body);
  touch(shift_save_write(rec).body);
  touch(schedule_delete_write(rec).body);
  touch(schedule_delete_confirm(rec, 1).question);

  // Opened in each form, edited as the form's widgets edit, and saved. The pages draw a
  // form (and so edit or save it) only for a record that is an object.
  for (AdminResource kind : {AdminResource::Shifts, AdminResource::Users, AdminResource::Settings, AdminResource::Templates,
                             AdminResource::Schedules}) {
    AdminState a;
    open_record_form(a.admin_form, kind, rec);
    Json& r = a.admin_form.record;
    if (!r.is_object()) continue;
    if (kind == AdminResource::Schedules) {
      set_report_ticked(r, 3, true);
      set_report_ticked(r, 3, false);
      set_weekday(r, 2, true);
      a.admin_form.recipients_text = "a@b.gr, c@d.gr";
      touch(schedule_save_write(a.admin_form).body);
      touch(std::string(schedule_form_title(r)));
    } else if (kind == AdminResource::Shifts) {
      set_shift_day(r, 1, true);
      set_shift_day(r, 1, false);
      touch(shift_save_write(r).body);
    } else if (kind == AdminResource::Users) {
      a.admin_form.password_input = "σύνθημα";
      if (auto w = user_form_save(a)) touch(w->body);
    } else if (kind == AdminResource::Settings) {
      choose_pb_type(r, true);
      touch(phonebook_test_body(r));
      touch(settings_save_body(r));
    }
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Json reply = Json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
  if (reply.is_discarded()) return 0;
  const Json items = extract_reply_items(&reply);
  const Json& meta = reply;

  for (const char* search : {"", "a", "ΑΒ", "\xCE"}) touch(activity_table(&reply, search));
  touch(activity_table(nullptr, ""));
  touch(sendlog_table(items));
  for (const auto& r : saved_rows(items, meta)) touch(r.name + r.kind + r.period + r.queues + r.agents);
  for (const auto& r : shift_rows(items)) touch(r.name + r.hours + r.days);
  for (const auto& r : user_rows(items)) touch(r.username + r.name + r.state + r.can_act);
  touch(schedule_service_level_note(meta));
  touch(new_schedule_record(items));
  for (const auto& line : collect_phonebook_sample_lines(items)) touch(line);
  for (const auto& line : collect_phonebook_error_lines({"α", member(reply, "error")}, {"β", member(reply, "error2")}))
    touch(line);

  read_record(reply, items, meta);
  if (items.is_array())
    for (const Json& rec : items) read_record(rec, items, meta);

  // The reply of a caller-name source test, applied to a settings form.
  AdminState a;
  open_record_form(a.admin_form, AdminResource::Settings, Json::object());
  apply_phonebook_test_reply(a, reply);
  touch(a.admin_error + a.admin_ok);
  return touched == SIZE_MAX ? 1 : 0;
}
