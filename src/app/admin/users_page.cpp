/*
 * Prepares the users list and checks and builds what the user form posts. user_form_save runs
 * user_form_check first and calls user_save_body only when it passes; both decide by user_is_new
 * whether the rules for a new account apply. The typed password is passed beside the record, not
 * inside it.
 */
#include "app/admin/users_page.h"

#include "app/admin/admin.h"
#include "base/text_helpers.h"
#include "model/format.h"

std::vector<UserRow> user_rows(const Json& items) {
  std::vector<UserRow> rows;
  for (const auto& item : as_list(items)) {
    UserRow r;
    r.username = json_text(member(item, "username"));
    r.name = json_text(member(item, "name"));
    // Only a JSON true counts, so a missing "enabled" is listed as inactive, although
    // user_enabled_box starts ticked for the same record.
    r.enabled = member(item, "enabled") == Json(true);
    r.state = r.enabled ? "Ενεργός" : "Ανενεργός";
    r.can_act = member(item, "can_act") == Json(true) ? "✓ Ναι" : "–";
    r.last_login = fmt_datetime(json_text(member(item, "last_login")));
    r.id = record_id(item);
    rows.push_back(std::move(r));
  }
  return rows;
}

Json new_user_record() {
  Json r = Json::object();
  r["username"] = "";
  r["name"] = "";
  r["enabled"] = true;
  r["can_act"] = false;
  return r;
}

bool user_is_new(const Json& record) { return member(record, "id").is_null(); }

bool user_enabled_box(const Json& record) {
  const Json& v = member(record, "enabled");
  return v.is_boolean() ? v.get<bool>() : true;
}

bool user_can_act_box(const Json& record) {
  const Json& v = member(record, "can_act");
  return v.is_boolean() && v.get<bool>();
}

std::string_view password_caption(bool is_new) {
  return is_new ? "Κωδικός (τουλάχιστον 8 χαρακτήρες)" : "Νέος κωδικός (κενό = χωρίς αλλαγή)";
}

bool valid_username(std::string_view name) {
  // An empty name passes this loop; user_form_check tests for emptiness and length itself.
  for (unsigned char c : name) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
              c == '-';
    if (!ok) return false;
  }
  return true;
}

std::optional<std::string_view> user_form_check(const Json& record, const std::string& password) {
  bool is_new = user_is_new(record);
  std::string u = trim_unicode(json_text(member(record, "username")));
  std::size_t p = utf8_length(password);
  if (is_new && u.empty()) return "Συμπληρώστε το όνομα χρήστη";
  // size() counts bytes, which equals characters for every name that passes, since valid_username
  // admits ASCII only.
  if (is_new && (u.size() < 3 || u.size() > 64 || !valid_username(u)))
    return "Όνομα χρήστη: 3-64 λατινικοί χαρακτήρες, αριθμοί ή . _ -";
  if (is_new && p == 0) return "Συμπληρώστε τον κωδικό";
  // This applies to stored accounts too, but a length of 0 gets through for them and means no
  // change. Their user name is not checked at all.
  if (p >= 1 && p <= 7) return "Ο κωδικός πρέπει να έχει τουλάχιστον 8 χαρακτήρες";
  return std::nullopt;
}

Json user_save_body(const Json& record, const std::string& password) {
  // Works on a copy, so trimming the name and adding the password leave the form's record
  // untouched.
  Json body = record.is_object() ? record : Json::object();
  if (user_is_new(record)) body["username"] = trim_unicode(json_text(member(record, "username")));
  // A password never travels unless it was typed here.
  body.erase("password");
  if (!password.empty()) body["password"] = password;
  return body;
}

std::optional<act::AdminWrite> user_form_save(AdminState& a) {
  const AdminFormState& f = a.admin_form;
  if (auto message = user_form_check(f.record, f.password_input)) {
    a.admin_error = *message;
    a.admin_ok.clear();
    return std::nullopt;
  }
  return act::AdminWrite{AdminWriteKind::Users, "/users", user_save_body(f.record, f.password_input), {AdminResource::Users}};
}
