/*
 * Turns stored or received values into what the screens show: titles for report kinds and saved
 * reports, the default service level, and call time cells. Each function has a fallback for input
 * it cannot use, so none of them reports an error to its caller.
 */
#include "model/report_texts.h"

#include <charconv>
#include <limits>
#include <string>

#include "model/format.h"
#include "model/labels.h"
#include "model/pages.h"

// Searches only the kinds the wizard offers, so "ringgroups" gives the wizard title and not the
// page title.
std::string_view lookup_report_title(std::string_view key) {
  for (const auto& kind : report_kinds())
    if (kind.key == key) return kind.title;
  return "–";
}

std::string describe_saved_report(const Json& saved) {
  std::string type = json_text(member(saved, "type"));
  std::string view = as_text(member(member(saved, "params"), "view"));
  std::optional<std::string_view> asked;
  if (!view.empty()) asked = view;
  // The page of that kind and view; a view no page has names the kind's own page.
  const PageInfo* own = nullptr;
  // An exact match of kind and view returns at once. Meanwhile the first page matching the kind
  // without a view is remembered, and it is used only after the whole table has been tried.
  for (const auto& info : all_pages()) {
    if (info.report_key.empty()) continue;
    if (page_is_kind(type, asked, info.page)) return std::string(info.title);
    if (!own && page_is_kind(type, std::nullopt, info.page)) own = &info;
  }
  return own ? std::string(own->title) : "–";
}

// Takes a whole number or a string holding one: "+30" gives 30 and "-5" gives -5, with no range
// check. Anything else, such as "30s", an empty string or 12.5, gives 20.
std::int64_t read_default_service_level(const Json& meta) {
  const Json& v = member(member(meta, "settings"), "default_sl");
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    std::string_view digits(s);
    bool negative = false;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
      negative = digits[0] == '-';
      digits.remove_prefix(1);
    }
    // An empty string or a lone sign has no digits left and is refused here.
    bool all_digits = !digits.empty();
    for (char c : digits) all_digits = all_digits && c >= '0' && c <= '9';
    if (all_digits) {
      // Parse with the sign so the most negative value still fits.
      // Built by appending: GCC 12 at -O3 reports a false -Wrestrict on "literal" + string.
      std::string signed_text = negative ? "-" : "";
      // A leading plus is not put back, because from_chars does not accept one.
      signed_text += digits;
      std::int64_t out = 0;
      auto [p, ec] = std::from_chars(signed_text.data(), signed_text.data() + signed_text.size(), out);
      if (ec == std::errc() && p == signed_text.data() + signed_text.size()) return out;
    }
  }
  // The JSON library counts unsigned numbers as integers too, so they are excluded here and get
  // their own range check below.
  if (v.is_number_integer() && !v.is_number_unsigned()) return v.get<std::int64_t>();
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return static_cast<std::int64_t>(u);
  }
  return 20;
}

NewCell format_call_time(std::string_view t) {
  NewCell c;
  c.kind = CellKind::Timestamp;
  auto dt = parse_date_time(t, 'T');
  if (!dt) {
    c.text = std::string(t);
    return c;
  }
  c.text = std::string(WEEKDAY_SHORT[weekday_index(dt->date)]) + " " + fmt_short_datetime(t);
  // The shown text starts with the weekday and would not sort by time, so the cell also carries
  // the moment as seconds.
  c.value = static_cast<double>(seconds_since_epoch(*dt));
  return c;
}
