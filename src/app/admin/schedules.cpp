/*
 * Describes email schedules for their list, supports the form that edits one, and builds the
 * writes that save, delete or send it. The form's state is a JSON record: the readers fall back to
 * defaults where a value is missing or of the wrong type, and the toggles rewrite its lists.
 * Recipients are the exception, edited as free text and put into the record only by
 * schedule_save_write. Sending and deleting go through confirmations that already hold the
 * finished write.
 */
#include "app/admin/schedules.h"

#include <algorithm>
#include <cmath>

#include "model/format.h"
#include "model/report_texts.h"
#include "model/view_model.h"

namespace {
// A number in its shortest decimal form: 15 for 15 and 15.0, 15.5 for 15.5.
std::string shortest_number(const Json& v) {
  if (!v.is_number()) return "0";
  std::string text = v.dump();
  // A whole float is dumped with a trailing ".0", so 15.0 loses it and 15.5 does not. The size
  // test keeps the subtraction within the text.
  if (v.is_number_float() && text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0) text.resize(text.size() - 2);
  return text;
}

std::string_view weekday_name(const Json& v) {
  if (!v.is_number()) return WEEKDAY_SHORT[0];
  double d = std::trunc(as_num(v));
  // Clamping comes before the cast because a negative double cannot be converted to an unsigned
  // index. So -1 gives the first name, and 6.9 and 9 both give the last.
  return WEEKDAY_SHORT[static_cast<std::size_t>(std::clamp(d, 0.0, 6.0))];
}

Json integer_array(const std::vector<std::int64_t>& values) {
  Json out = Json::array();
  for (auto v : values) out.push_back(v);
  return out;
}

std::string name_of(const Json& record) { return json_text(member(record, "name")); }
}  // namespace

std::optional<std::int64_t> json_signed_int(const Json& v) {
  // Unsigned values are handled first because the integer test below accepts them too, and one
  // above INT64_MAX would turn negative there. Floats give none, even 3.0.
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  if (v.is_number_integer()) return v.get<std::int64_t>();
  return std::nullopt;
}

std::string schedule_description(const Json& schedule) {
  std::string time = json_text(member(schedule, "at_time"));
  std::string mode = json_text(member(schedule, "mode"));
  if (mode == "daily") return "Κάθε ημέρα " + time;
  if (mode == "monthly") return "Κάθε μήνα στις " + shortest_number(member(schedule, "monthday")) + " " + time;
  // Any mode other than daily and monthly is described as weekly; weekdays [0, 2] list the first
  // and third short names with a comma between.
  std::string days;
  for (const auto& d : as_list(member(schedule, "weekdays"))) {
    if (!days.empty()) days += ", ";
    days += weekday_name(d);
  }
  return "Κάθε " + days + " " + time;
}

std::vector<std::string> resolve_id_names(const Json& ids, const Json& saved) {
  std::vector<std::string> names;
  for (const auto& id : as_list(ids)) {
    // An id that is no integer is looked up as 0. Saved records without an integer id match
    // nothing, not even that 0.
    std::int64_t n = json_signed_int(id).value_or(0);
    std::optional<std::string> name;
    for (const auto& s : as_list(saved))
      if (json_signed_int(member(s, "id")) == n) {
        name = name_of(s);
        break;
      }
    // An id with no saved report stays visible, 7 as "#7", so the result has one name per id, in
    // the same order.
    names.push_back(name ? *name : "#" + std::to_string(n));
  }
  return names;
}

ScheduleRow schedule_row(const Json& schedule, const Json& saved) {
  ScheduleRow row;
  row.inactive = !as_flag(member(schedule, "enabled"));
  row.name = row.inactive ? name_of(schedule) + " (ανενεργό)" : name_of(schedule);
  row.when = schedule_description(schedule);
  row.reports = join_texts(resolve_id_names(member(schedule, "report_ids"), saved), "\n");
  std::vector<std::string> recipients;
  for (const auto& r : as_list(member(schedule, "recipients"))) recipients.push_back(json_text(r));
  row.recipients = join_texts(recipients, "\n");
  row.last_run = fmt_datetime(json_text(member(schedule, "last_run")));
  // Stays empty when the schedule has no integer id.
  row.id = json_signed_int(member(schedule, "id"));
  return row;
}

Json new_schedule_record(const Json& templates) {
  // The conditional yields a temporary value, which the const reference keeps alive until the
  // function returns. With no templates it is null.
  const Json& first = as_list(templates).empty() ? Json() : as_list(templates)[0];
  // The record has no "id", which is how schedule_form_title tells a new schedule from an edited
  // one.
  return Json{{"name", ""},          {"report_ids", Json::array()}, {"recipients", Json::array()},
              {"mode", "weekly"},    {"weekdays", Json::array({0})}, {"monthday", 1},
              {"at_time", "07:00"},  {"template_id", member(first, "id")}, {"enabled", true}};
}

std::string_view schedule_form_title(const Json& record) {
  return member(record, "id").is_null() ? "Νέο πρόγραμμα αποστολής" : "Επεξεργασία προγράμματος";
}

std::string schedule_service_level_note(const Json& meta) {
  return "Επίπεδο εξυπηρέτησης σε όλες τις αναφορές: απάντηση μέσα σε " +
         std::to_string(read_default_service_level(meta)) + "″ (Ρυθμίσεις).";
}

std::vector<std::string> pdf_report_types(const Json& meta) {
  std::vector<std::string> kinds;
  const Json& types = member(meta, "pdf_types");
  if (types.is_array()) {
    // An array from the server replaces the defaults even when empty, in which case no type counts
    // as having a PDF. Entries that are not strings are passed over.
    for (const auto& t : types)
      if (t.is_string()) kinds.push_back(t.get<std::string>());
    return kinds;
  }
  for (auto k : DEFAULT_PDF_KINDS) kinds.emplace_back(k);
  return kinds;
}

ReportChecklist schedule_report_checklist(const Json& record, const Json& saved, const std::vector<std::string>& pdf_types) {
  ReportChecklist out;
  auto selected = integer_members(record, "report_ids");
  for (const auto& s : as_list(saved)) {
    ReportCheck box;
    box.id = json_signed_int(member(s, "id")).value_or(0);
    std::string type = json_text(member(s, "type"));
    box.has_pdf = std::find(pdf_types.begin(), pdf_types.end(), type) != pdf_types.end();
    box.ticked = std::find(selected.begin(), selected.end(), box.id) != selected.end();
    box.text = name_of(s) + " (" + describe_saved_report(s) + ")";
    // A report without a PDF stays enabled while ticked so that it can still be removed; once
    // unticked it can't be ticked again.
    box.enabled = box.has_pdf || box.ticked;
    if (!box.has_pdf) {
      // One report without a PDF is enough to set the note for the whole list.
      out.grey_note = true;
      box.hover = box.ticked ? "Αυτός ο τύπος αναφοράς δεν έχει PDF· δεν θα σταλεί"
                             : "Αυτός ο τύπος αναφοράς δεν έχει PDF, γι' αυτό δεν μπορεί να σταλεί με email";
    }
    out.boxes.push_back(std::move(box));
  }
  return out;
}

std::vector<std::int64_t> integer_members(const Json& record, std::string_view key) {
  std::vector<std::int64_t> out;
  for (const auto& v : as_list(member(record, key)))
    if (auto n = json_signed_int(v)) out.push_back(*n);
  return out;
}

namespace {
void toggle_member(Json& record, const char* key, std::int64_t value, bool ticked) {
  // The list is rebuilt from its integers alone, so other entries vanish at the first toggle:
  // ["x", 3] with 5 ticked becomes [3, 5]. Unticking removes every copy of the value.
  auto values = integer_members(record, key);
  if (ticked)
    values.push_back(value);
  else
    values.erase(std::remove(values.begin(), values.end(), value), values.end());
  record[key] = integer_array(values);
}
}  // namespace

void set_report_ticked(Json& record, std::int64_t id, bool ticked) { toggle_member(record, "report_ids", id, ticked); }
void set_weekday(Json& record, std::int64_t day, bool ticked) { toggle_member(record, "weekdays", day, ticked); }

std::int64_t schedule_monthday(const Json& record) { return json_signed_int(member(record, "monthday")).value_or(1); }

bool schedule_enabled(const Json& record) {
  const Json& v = member(record, "enabled");
  // Only a boolean false disables; a missing value or one of another type counts as enabled.
  return !v.is_boolean() || v.get<bool>();
}

std::optional<std::int64_t> template_choice_id(const Json& value) { return json_signed_int(value); }

bool template_is_chosen(const Json& record, const Json& tmpl) {
  return template_choice_id(member(tmpl, "id")) == template_choice_id(member(record, "template_id"));
}

std::string template_shown_name(const Json& record, const Json& templates) {
  // The first matching template gives the name; when none matches, the shown name is empty.
  for (const auto& t : as_list(templates))
    if (template_is_chosen(record, t)) return name_of(t);
  return {};
}

std::vector<std::string> parse_recipients(std::string_view text) {
  std::vector<std::string> out;
  while (true) {
    auto cut = text.find_first_of(",; \n");
    // The piece is taken before the end test below, so text after the last separator is kept. The
    // separators are single ASCII bytes and can't split a UTF-8 character.
    std::string piece = trim_unicode(text.substr(0, cut));
    // Neighbouring separators leave empty pieces, which are dropped: "ann; bob,,cy" gives "ann",
    // "bob" and "cy".
    if (!piece.empty()) out.push_back(std::move(piece));
    if (cut == std::string_view::npos) break;
    text.remove_prefix(cut + 1);
  }
  return out;
}

act::AdminWrite schedule_save_write(AdminFormState& form) {
  Json recipients = Json::array();
  for (auto& r : parse_recipients(form.recipients_text)) recipients.push_back(std::move(r));
  // Must come before the record is copied into the write, or the request would carry the old
  // recipients. The form's own record is updated with it.
  form.record["recipients"] = std::move(recipients);
  return {AdminWriteKind::Save, "/schedules", form.record, {AdminResource::Schedules}};
}

act::AdminWrite schedule_delete_write(const Json& record) {
  return {AdminWriteKind::Delete, "/schedules/delete", Json{{"id", member(record, "id")}}, {AdminResource::Schedules}};
}

act::AdminWrite schedule_send_write(std::int64_t id) {
  // Names the send log as well as the schedules, unlike saving and deleting.
  return {AdminWriteKind::ScheduleSend, "/schedules/send", Json{{"id", id}}, {AdminResource::Schedules, AdminResource::Sendlog}};
}

AdminConfirm schedule_send_confirm(const Json& schedule, std::int64_t id, std::uint64_t session) {
  std::vector<std::string> recipients;
  for (const auto& r : as_list(member(schedule, "recipients"))) recipients.push_back(json_text(r));
  act::AdminWrite w = schedule_send_write(id);
  std::string question = "Να σταλεί τώρα το πρόγραμμα «" + name_of(schedule) + "»;\nΠαραλήπτες: " +
                         (recipients.empty() ? std::string("–") : join_texts(recipients, ", "));
  return {std::move(question), "✉ Αποστολή τώρα", std::move(w), session};
}

AdminConfirm schedule_delete_confirm(const Json& record, std::uint64_t session) {
  // The write takes its copy of the id now, so later changes to the record don't alter which
  // schedule is deleted.
  act::AdminWrite w = schedule_delete_write(record);
  return {"Να διαγραφεί το πρόγραμμα «" + name_of(record) + "»;", "Διαγραφή", std::move(w), session};
}
