// The server settings form: its numeric rows, the body a save posts, the company name that
// becomes the window title once the server has taken the save, and opening the form from
// the cached reply.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/admin/admin_state.h"
#include "base/json_read.h"

struct App;

struct NumericSetting {
  std::string_view key;
  std::string_view caption;
  std::string_view help;
  int min;
  int max;
};
inline constexpr std::array<NumericSetting, 3> NUMERIC_SETTINGS{{
    {"default_sl", "Επίπεδο εξυπηρέτησης (″)",
     "όριο απάντησης για όλες τις αποθηκευμένες αναφορές και τα email (και αρχική τιμή στη γραμμή φίλτρων)", 5, 300},
    {"callback_days", "Παράθυρο επανάκλησης (ημέρες)",
     "εξερχόμενη κλήση στον ίδιο αριθμό μέσα σε τόσες ημέρες = επανάκληση", 1, 14},
    {"schedule_grace_hours", "Καθυστερημένη αποστολή (ώρες)",
     "αν ο διακομιστής ήταν εκτός λειτουργίας την ώρα αποστολής, στέλνει μέσα σε τόσες ώρες", 1, 72},
}};

inline constexpr std::size_t COMPANY_MAX_CHARS = 100;  // company and sender address

// A whole number as the server may write it: a JSON integer, a whole-valued JSON number
// (20.0), or a text of an optional sign and decimal digits, optionally followed by "."
// and zeros ("20", "+20", "20.0"). Anything else, or a value beyond 64 bits, is none.
std::optional<std::int64_t> read_setting_integer(const Json& v);

// What a numeric row's drag field shows, and so what a save sends: the value read above,
// the row's minimum when it does not read, held to the row's range.
std::int64_t shown_setting_value(const Json& record, const NumericSetting& row);

// The body of POST "/settings": the flags the server writes ("*_set", "*_ok", "pb_status")
// and empty passwords left out; the numeric rows as the integers their fields show; the
// texts (company, sender, logo, the caller-name keys) as texts; every other key as the
// JSON value it came with.
Json settings_save_body(const Json& record);

// The words of a text joined by single blanks (Unicode white space).
std::string clean_company(std::string_view text);
// "{company} · Ορβάντα", or "Ορβάντα" for an empty company.
std::string window_title_for(std::string_view company);


// At the start of every frame of the page: when no settings form is open and the cache
// holds "settings", the form opens on a copy of its "items". Passwords the server may
// have sent back are not copied: a stored one is never shown again, and an empty field
// leaves it as stored. A cache older than a confirmed save opens nothing.
void open_settings_form(AdminState& a);

// After a confirmed save's result has asked for its reload: remembers which read that is.
void settings_reload_started(AdminState& a);
// A "settings" read of number `seq` has landed (ok or not). The read a confirmed save
// asked for replaces the open form only when the form still holds what was saved.
void settings_read_landed(AdminState& a, std::uint64_t seq, bool ok);

// «Αποθήκευση»: posts the form and remembers the company it carries; the window title and
// the company of the settings record change only when the server confirms that save.
void save_settings(App& app);
// The answer to a "/settings" save of this session (applied from the frame's write result).
void apply_settings_saved(App& app, bool ok);
