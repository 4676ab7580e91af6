// The users page: the rows of its list, the new account, the checks of the form and the
// body it posts. The typed password lives only in the form's password field.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/admin/admin_actions.h"
#include "app/admin/admin_state.h"
#include "base/json_read.h"

inline constexpr std::string_view USERS_INTRO =
    "Όλοι οι χρήστες βλέπουν όλα τα τμήματα και τις ρυθμίσεις. Ενέργειες σε ζωντανές κλήσεις (κλείσιμο, μεταβίβαση, "
    "ακρόαση, παύση μελών) κάνουν μόνο όσοι έχουν το δικαίωμα «Ενέργειες σε κλήσεις»· το δίνει μόνο χρήστης που το "
    "έχει.";
inline constexpr std::array<std::string_view, 6> USER_HEADERS{
    "Χρήστης", "Όνομα", "Κατάσταση", "Ενέργειες σε κλήσεις", "Τελευταία σύνδεση", ""};
inline constexpr std::string_view USER_CAN_ACT_TEXT = "κλείσιμο, μεταβίβαση, ακρόαση, παύση μελών (Ζωντανή εικόνα)";

struct UserRow {
  std::string username;
  std::string name;
  std::string state;  // "Ενεργός" (green) or "Ανενεργός" (red)
  bool enabled = false;
  std::string can_act;  // "✓ Ναι" or "–"
  std::string last_login;
  std::optional<std::int64_t> id;  // editing is offered only with one
};
std::vector<UserRow> user_rows(const Json& items);

// "+ Νέος χρήστης": empty user name and name, enabled, no right to act, no "id".
Json new_user_record();
// A record without an "id" (or with a null one) is a new account.
bool user_is_new(const Json& record);
// How the form's boxes start: "enabled" ticked unless it is false, "can_act" only when true.
bool user_enabled_box(const Json& record);
bool user_can_act_box(const Json& record);
// The caption of the password row.
std::string_view password_caption(bool is_new);

// Only ASCII letters and digits, ".", "_" and "-".
bool valid_username(std::string_view name);

// The first check the form fails, or none.
std::optional<std::string_view> user_form_check(const Json& record, const std::string& password);
// The posted copy: a new account's user name trimmed, "password" only when one was typed.
Json user_save_body(const Json& record, const std::string& password);
// «Αποθήκευση»: on a failed check the message goes to the error banner (the success banner
// is emptied) and nothing is posted; otherwise the write to post.
std::optional<act::AdminWrite> user_form_save(AdminState& a);
