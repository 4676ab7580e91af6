// The e-mail schedules: the list's texts, a new schedule, the form's fields (reports with a
// PDF, recipients, frequency, weekdays, day of month, template, active) and its writes.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/admin/admin_actions.h"
#include "app/admin/admin_state.h"
#include "base/json_read.h"

struct ScheduleMode {
  std::string_view key;
  std::string_view label;
};
inline constexpr std::array<ScheduleMode, 3> SCHEDULE_MODES{
    {{"daily", "Ημερήσια"}, {"weekly", "Εβδομαδιαία"}, {"monthly", "Μηνιαία"}}};

// A JSON integer that fits 64 signed bits; none for anything else (7.0, "7", true).
std::optional<std::int64_t> json_signed_int(const Json& v);

// "Κάθε ημέρα 07:00", "Κάθε Παρ, Δευ 07:00", "Κάθε μήνα στις 15 07:00".
std::string schedule_description(const Json& schedule);
// The saved reports' names of the ids, "#{id}" for an id no saved report has.
std::vector<std::string> resolve_id_names(const Json& ids, const Json& saved);

// One row of the schedules list.
struct ScheduleRow {
  std::string name;       // with " (ανενεργό)" unless "enabled" is true
  bool inactive = false;  // drawn in the secondary colour
  std::string when;
  std::string reports;     // one per line
  std::string recipients;  // one per line
  std::string last_run;
  std::optional<std::int64_t> id;  // only a row with an integer id can be sent now
};
ScheduleRow schedule_row(const Json& schedule, const Json& saved);

// "+ Νέο πρόγραμμα": weekly on Monday at 07:00 with the first template, active.
Json new_schedule_record(const Json& templates);

// The form's title: "Επεξεργασία προγράμματος" for a stored schedule, else
// "Νέο πρόγραμμα αποστολής".
std::string_view schedule_form_title(const Json& record);
// The note above the title on the service level all reports use.
std::string schedule_service_level_note(const Json& meta);

// The report kinds that have a PDF: the server's "pdf_types" texts, or the four defaults
// when the description has no such array.
std::vector<std::string> pdf_report_types(const Json& meta);

// One box of the report checklist.
struct ReportCheck {
  std::int64_t id = 0;
  std::string text;  // "{name} ({description})"
  bool ticked = false;
  bool has_pdf = false;
  bool enabled = true;     // a report without a PDF can only be unticked
  std::string_view hover;  // empty: none
};
struct ReportChecklist {
  std::vector<ReportCheck> boxes;
  bool grey_note = false;  // some saved report has no PDF
};
ReportChecklist schedule_report_checklist(const Json& record, const Json& saved, const std::vector<std::string>& pdf_types);
// Ticking appends the id; unticking removes every occurrence. Non-integers are dropped.
void set_report_ticked(Json& record, std::int64_t id, bool ticked);

// The integer members of a record's array member, in order.
std::vector<std::int64_t> integer_members(const Json& record, std::string_view key);
// Ticking appends the day; unticking removes it; the list is not sorted.
void set_weekday(Json& record, std::int64_t day, bool ticked);

// "monthday" as an integer; 1 when it is missing or not an integer.
std::int64_t schedule_monthday(const Json& record);
// The «Ενεργό» box: unticked only when "enabled" is false.
bool schedule_enabled(const Json& record);

// The template drop-down: the chosen id, the shown name and whether a template is chosen.
std::optional<std::int64_t> template_choice_id(const Json& value);
std::string template_shown_name(const Json& record, const Json& templates);
bool template_is_chosen(const Json& record, const Json& tmpl);

// The recipients text as addresses: split at commas, semicolons, line feeds and blanks,
// trimmed, empty pieces dropped.
std::vector<std::string> parse_recipients(std::string_view text);

// «Αποθήκευση»: the recipients go into the record (they stay there if the save fails).
act::AdminWrite schedule_save_write(AdminFormState& form);
act::AdminWrite schedule_delete_write(const Json& record);
act::AdminWrite schedule_send_write(std::int64_t id);

// The questions asked before a schedule is sent now or deleted.
AdminConfirm schedule_send_confirm(const Json& schedule, std::int64_t id, std::uint64_t session);
AdminConfirm schedule_delete_confirm(const Json& record, std::uint64_t session);
