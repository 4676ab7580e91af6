// The server's administration resources, one row each: the name read with GET "/{name}"
// (and the demo's admin_{name}.json), the key of `meta` that also takes its items, and what
// a new record holds. Everything that names a resource reads this table.
#pragma once
#include <optional>
#include <span>
#include <string_view>

#include "base/json_read.h"
#include "model/pages.h"

struct AdminState;

struct AdminResourceInfo {
  AdminResource resource;
  std::string_view name;
  std::string_view meta_key = {};                   // empty: the items stay with the page
  Json (*new_record)(const AdminState&) = nullptr;  // null: no record is made here
};

// Every resource, in value order.
std::span<const AdminResourceInfo> all_admin_resources();
const AdminResourceInfo& admin_resource_info(AdminResource r);
inline std::string_view admin_resource_name(AdminResource r) { return admin_resource_info(r).name; }
// The resource of a name (exact); none for any other text.
std::optional<AdminResource> admin_resource_named(std::string_view name);
