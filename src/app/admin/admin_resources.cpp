/*
 * Keeps one constant table in which a resource's enum value is also its row index, so its details
 * come from a plain array access, while a lookup by name scans the rows. A row can carry a
 * function that makes a new record from the administration state; the small wrappers give the
 * record makers that one signature.
 */
#include "app/admin/admin_resources.h"

#include <array>

#include "app/admin/admin.h"
#include "app/admin/schedules.h"
#include "app/admin/shifts_page.h"
#include "app/admin/templates.h"
#include "app/admin/users_page.h"

namespace {
using R = AdminResource;

Json new_shift(const AdminState&) { return new_shift_record(); }
Json new_user(const AdminState&) { return new_user_record(); }
Json new_template(const AdminState&) { return new_template_record(); }
// A new schedule starts with the first template.
Json new_schedule(const AdminState& a) {
  return new_schedule_record(extract_reply_items(admin_resource(a, R::Templates)));
}

constexpr auto kResources = std::to_array<AdminResourceInfo>({
    {.resource = R::Saved, .name = "saved", .meta_key = "saved_reports"},
    {.resource = R::Schedules, .name = "schedules", .new_record = new_schedule},
    {.resource = R::Templates, .name = "templates", .new_record = new_template},
    {.resource = R::Sendlog, .name = "sendlog"},
    {.resource = R::Shifts, .name = "shifts", .meta_key = "shifts", .new_record = new_shift},
    {.resource = R::Users, .name = "users", .new_record = new_user},
    {.resource = R::Activity, .name = "activity"},
    {.resource = R::Settings, .name = "settings", .meta_key = "settings"},
});

// admin_resource_info indexes by value without a search, so row i must carry value i. Swapping two
// rows stops the build here instead of handing out another resource's row.
static_assert([] {
  for (std::size_t i = 0; i < kResources.size(); ++i)
    if (static_cast<std::size_t>(kResources[i].resource) != i) return false;
  return true;
}(), "one row per resource, in value order");
}  // namespace

std::span<const AdminResourceInfo> all_admin_resources() { return kResources; }

// There is no range check: r must be a value that has a row.
const AdminResourceInfo& admin_resource_info(AdminResource r) { return kResources[static_cast<std::size_t>(r)]; }

std::optional<AdminResource> admin_resource_named(std::string_view name) {
  for (const auto& info : kResources)
    if (info.name == name) return info.resource;
  return std::nullopt;
}
