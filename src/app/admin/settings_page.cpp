/*
 * Opens the settings form on a copy of the cached reply, builds the body a save posts, and brings
 * form and window title in step with the server's answer. save_settings queues an entry and posts;
 * apply_settings_saved takes the session's oldest entry when the answer comes, and
 * settings_reload_started then marks the read to wait for. Until settings_read_landed sees such a
 * read succeed, the non-zero settings_reload keeps open_settings_form from opening stale values.
 */
#include "app/admin/settings_page.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "app/admin/admin.h"
#include "app/app.h"
#include "model/format.h"

namespace {

bool is_text_setting(std::string_view key) {
  return key == "logo" || key == "company" || key == "mail_from" || key.starts_with("pb_") || key.starts_with("pb2_");
}
const NumericSetting* numeric_row(std::string_view key) {
  for (const auto& row : NUMERIC_SETTINGS)
    if (row.key == key) return &row;
  return nullptr;
}

// The sign is cut off first and a minus put back later, because from_chars accepts no plus. "+20"
// reads as 20 and "-5.00" as -5, while "20.", "2.5" and an empty text give none.
std::optional<std::int64_t> read_integer_text(std::string_view s) {
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  std::size_t digits = 0;
  while (digits < s.size() && s[digits] >= '0' && s[digits] <= '9') ++digits;
  if (digits == 0) return std::nullopt;
  std::string_view rest = s.substr(digits);
  if (!rest.empty()) {
    // "20.0": a whole number written with a decimal part of zeros.
    if (rest.size() < 2 || rest[0] != '.') return std::nullopt;
    for (char c : rest.substr(1))
      if (c != '0') return std::nullopt;
  }
  // Read with the sign so that the most negative value still fits.
  std::string number = (negative ? "-" : "") + std::string(s.substr(0, digits));
  std::int64_t v = 0;
  auto [p, ec] = std::from_chars(number.data(), number.data() + number.size(), v);
  if (ec != std::errc() || p != number.data() + number.size()) return std::nullopt;
  return v;
}
}  // namespace

std::optional<std::int64_t> read_setting_integer(const Json& v) {
  // Unsigned values are handled before the signed test so that one above 2^63 - 1 gives none
  // instead of turning negative.
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  if (v.is_number_integer()) return v.get<std::int64_t>();
  if (v.is_number_float()) {
    double d = v.get<double>();
    // 2^63 itself does not fit; every double below it that is whole does.
    if (!std::isfinite(d) || d != std::floor(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
      return std::nullopt;
    return static_cast<std::int64_t>(d);
  }
  if (v.is_string()) return read_integer_text(v.get_ref<const std::string&>());
  return std::nullopt;
}

std::int64_t shown_setting_value(const Json& record, const NumericSetting& row) {
  // Unreadable and out-of-range values both end inside the range: for "callback_days" (1 to 14),
  // "abc" gives 1 and 20 gives 14.
  std::int64_t v = read_setting_integer(member(record, row.key)).value_or(row.min);
  return std::clamp<std::int64_t>(v, row.min, row.max);
}

Json settings_save_body(const Json& record) {
  Json body = Json::object();
  if (!record.is_object()) return body;
  for (const auto& [key, value] : record.items()) {
    // These skips come before the choice of type below, since "pb_status" would otherwise match
    // the "pb_" prefix and be posted as a text.
    if (key.ends_with("_set") || key.ends_with("_ok") || key == "pb_status") continue;
    if (key.ends_with("password") && json_text(value).empty()) continue;
    if (const NumericSetting* row = numeric_row(key))
      body[key] = shown_setting_value(record, *row);
    else if (is_text_setting(key))
      body[key] = json_text(value);
    else
      body[key] = value;  // a setting this client does not know goes back as it came
  }
  return body;
}

std::string clean_company(std::string_view text) {
  std::string out;
  bool pending_blank = false;
  int32_t i = 0;
  const auto n = static_cast<int32_t>(text.size());
  while (i < n) {
    int32_t start = i;
    UChar32 c;
    U8_NEXT(text.data(), i, n, c);
    if (c >= 0 && u_isUWhiteSpace(c)) {
      // A blank is only noted here and written when the next word begins, so leading and trailing
      // ones vanish and a run of several becomes one.
      pending_blank = !out.empty();
      continue;
    }
    if (pending_blank) out += ' ';
    pending_blank = false;
    out.append(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
  }
  return out;
}

std::string window_title_for(std::string_view company) {
  if (company.empty()) return "Ορβάντα";
  return std::string(company) + " · Ορβάντα";
}

namespace {
void blank_passwords(Json& record) {
  if (!record.is_object()) return;
  for (const char* key : {"pb_password", "pb2_password"})
    if (record.contains(key)) record[key] = "";
}
}  // namespace

void open_settings_form(AdminState& a) {
  if (a.admin_form.kind == AdminResource::Settings) return;
  if (a.settings_reload != 0) return;  // the cache predates a save the server took
  const Json* cached = admin_resource(a, AdminResource::Settings);
  if (!cached) return;
  Json record = member(*cached, "items");
  blank_passwords(record);
  open_record_form(a.admin_form, AdminResource::Settings, record);
}

void settings_reload_started(AdminState& a) {
  auto it = a.read_sent.find(AdminResource::Settings);
  if (it == a.read_sent.end()) return;
  auto applied = a.read_applied.find(AdminResource::Settings);
  // If that read or a later one has already been applied, there is nothing to wait for; setting
  // the mark would keep the form from opening until another read landed.
  if (applied != a.read_applied.end() && applied->second >= it->second) return;
  a.settings_reload = it->second;
}

void settings_read_landed(AdminState& a, std::uint64_t seq, bool ok) {
  // Reads sent before the awaited one may still carry the old values, so lower numbers are
  // ignored.
  if (a.settings_reload == 0 || seq < a.settings_reload) return;
  // A failed reload leaves the form as it is; only a good reply makes the cache current.
  if (!ok) return;
  a.settings_reload = 0;
  Json saved = std::move(a.settings_saved_record);
  a.settings_saved_record = Json();
  // An edit made after the save makes the records differ, and the form then stays open with that
  // edit. Otherwise kind is reset first, because open_settings_form returns at once while a
  // settings form is open.
  if (a.admin_form.kind != AdminResource::Settings || a.admin_form.record != saved) return;
  a.admin_form.kind.reset();
  open_settings_form(a);
}

void save_settings(App& app) {
  AdminState& a = app.admin;
  JobContext ctx = job_context(app);
  if (!ctx.api) return;
  const Json& record = a.admin_form.record;
  Json posted = record;
  blank_passwords(posted);
  // Queued before the post, since answers are matched to entries by order. The copy with blanked
  // passwords serves the later comparison with the form; the posted body is built from record,
  // which still holds typed passwords.
  a.settings_saves.push_back({app.session.session, clean_company(json_text(member(record, "company"))), posted});
  post_and_reload(a, ctx, {AdminWriteKind::Settings, "/settings", settings_save_body(record), {AdminResource::Settings}});
}

void apply_settings_saved(App& app, bool ok) {
  auto& saves = app.admin.settings_saves;
  // Saves of an earlier session never answer here; their entries are the oldest.
  while (!saves.empty() && saves.front().session != app.session.session) saves.pop_front();
  if (saves.empty()) return;
  SettingsSave save = std::move(saves.front());
  // Removed even when the save failed, so that the next answer meets its own entry.
  saves.pop_front();
  if (!ok) return;
  // The form keeps what was posted: reopening it from the cache read before the save
  // would send the old values back with the next one. A typed password is stored now.
  AdminState& a = app.admin;
  if (a.admin_form.kind == AdminResource::Settings) blank_passwords(a.admin_form.record);
  a.settings_saved_record = std::move(save.record);
  std::string company = std::move(save.company);
  if (company == app.config.company) return;
  app.ui.window_title = window_title_for(company);
  app.config.company = std::move(company);
}
