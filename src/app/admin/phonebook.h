// The caller-name sources of the settings form: the editors of the database view and of
// the CSV file on a share, the «Χρήση» notes, the refresh choice, the server's status
// line, and the connection test's request and reply.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/admin/admin_state.h"
#include "base/json_read.h"

// One editor row of a source's grid.
struct PhonebookField {
  std::string_view key;
  std::string_view caption;
  std::string_view placeholder;  // empty: none
  std::string_view help;         // empty: an empty cell
  float width = 340;
  bool password = false;  // hidden text
};

// The database source's rows after the type chooser, for the database kind shown.
std::vector<PhonebookField> phonebook_db_fields(const Json& record);
// The CSV source's rows.
std::vector<PhonebookField> phonebook_csv_fields(const Json& record);

// "pb_type" reads "mysql"; anything else counts as MS-SQL.
bool phonebook_is_mysql(const Json& record);
// Choosing a database kind in the chooser. Choosing the one shown changes nothing; the
// other one sets "pb_type" and, when the port is empty or the other kind's usual port,
// that kind's usual port ("1433", "3306").
void choose_pb_type(Json& record, bool mysql);

struct PbChoice {
  std::string_view value;
  std::string_view text;
};
inline constexpr std::array<PbChoice, 3> PB_REFRESH_CHOICES{{
    {"10m", "κάθε 10 λεπτά"}, {"1h", "κάθε ώρα"}, {"night", "μία φορά τη νύχτα (03:00)"}}};
// The text of a refresh value; "κάθε 10 λεπτά" for anything unknown or empty.
std::string_view pb_refresh_text(std::string_view value);
// Whether a refresh choice shows as selected for the record's current value.
bool pb_refresh_selected(std::string_view current, std::string_view choice);

enum class NoteTone { Subtitle, Error, Success };
struct ToneText {
  std::string text;
  NoteTone tone = NoteTone::Subtitle;
};
// The note beside a source's «Χρήση» box, by whether the source is ticked and tested.
ToneText phonebook_use_note(bool on, bool tested);

// The status of the last name refresh ("pb_status", written by the server): nothing, or a
// line with an optional warning after it.
struct PbStatusLine {
  std::optional<ToneText> line;
  std::string warning;  // shown after the line in the error colour; empty: none
};
PbStatusLine pb_status_line(std::string_view status, std::string_view refresh);

// The body of POST "/phonebook/test": every caller-name key of the record as text, the
// server's own flags and status left out; empty passwords are sent.
Json phonebook_test_body(const Json& record);

// A successful test's reply: the result line into the success banner, the error lines
// into the error banner, and each source marked as passed or not in the open settings form.
void apply_phonebook_test_reply(AdminState& a, const Json& reply);
