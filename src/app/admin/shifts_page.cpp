/*
 * Converts shift records between the server's JSON and what the page shows, and builds the writes
 * that save or delete one. The form edits the JSON record directly: shift_day_ticked reads its
 * weekday list, set_shift_day rewrites it, and shift_save_write posts the result whole.
 */
#include "app/admin/shifts_page.h"

#include <algorithm>
#include <cmath>

#include "app/admin/admin.h"
#include "model/format.h"

namespace {
// The integer members of "weekdays", in order; a missing or non-array member gives none.
std::vector<Json> integer_days(const Json& record) {
  std::vector<Json> days;
  for (const auto& d : as_list(member(record, "weekdays")))
    if (d.is_number_integer()) days.push_back(d);
  return days;
}
}  // namespace

std::string_view shift_day_name(const Json& day) {
  if (!day.is_number()) return WEEKDAY_SHORT[0];
  double v = std::trunc(as_num(day));
  // The bounds are checked before the cast because converting NaN or an out-of-range double to an
  // integer is undefined. 2.9 has become 2 by now, -3 gives 0 and 9 gives 6.
  std::size_t i = v <= 0 || std::isnan(v) ? 0 : v >= 6 ? 6 : static_cast<std::size_t>(v);
  return WEEKDAY_SHORT[i];
}

std::string shift_days_text(const Json& weekdays) {
  std::string out;
  for (const auto& d : as_list(weekdays)) {
    if (!out.empty()) out += ", ";
    out += shift_day_name(d);
  }
  return out;
}

std::vector<ShiftRow> shift_rows(const Json& items) {
  std::vector<ShiftRow> rows;
  for (const auto& item : as_list(items)) {
    ShiftRow r;
    r.name = json_text(member(item, "name"));
    r.hours = json_text(member(item, "start_time")) + " – " + json_text(member(item, "end_time"));
    r.days = shift_days_text(member(item, "weekdays"));
    r.id = record_id(item);
    rows.push_back(std::move(r));
  }
  return rows;
}

Json new_shift_record() {
  Json r = Json::object();
  r["name"] = "";
  r["start_time"] = "08:00";
  r["end_time"] = "16:00";
  r["weekdays"] = Json::array({0, 1, 2, 3, 4});
  return r;
}

bool shift_day_ticked(const Json& record, int day) {
  auto days = integer_days(record);
  return std::any_of(days.begin(), days.end(), [&](const Json& d) { return d == day; });
}

void set_shift_day(Json& record, int day, bool ticked) {
  if (!record.is_object()) return;
  // Starting from the integer members alone means that any tick or untick also drops other
  // members: ticking 4 on [0, "x", 2] stores [0, 2, 4]. Ticking a day already present adds a
  // second copy.
  auto days = integer_days(record);
  if (ticked)
    days.emplace_back(day);
  else
    std::erase_if(days, [&](const Json& d) { return d == day; });
  record["weekdays"] = Json(days);
}

act::AdminWrite shift_save_write(const Json& record) { return {AdminWriteKind::Save, "/shifts", record, {AdminResource::Shifts}}; }

std::optional<AdminConfirm> shift_delete_confirm(const Json& record) {
  auto id = record_id(record);
  if (!id) return std::nullopt;
  Json body = Json::object();
  // The id is posted as the record's own JSON value; the parsed one above only decides whether the
  // question can be asked.
  body["id"] = member(record, "id");
  return AdminConfirm{"Να διαγραφεί η βάρδια «" + json_text(member(record, "name")) + "»;", "Διαγραφή",
                      {AdminWriteKind::Delete, "/shifts/delete", std::move(body), {AdminResource::Shifts}}};
}
