// The administration frame: the resources each page reads, entering a page, reading and
// writing resources, and the routines the pages share.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/admin/admin_state.h"
#include "model/pages.h"
#include "net/workers.h"

// The resources a page loads, in order.
std::vector<AdminResource> page_resources(Page p);

// One GET "/{name}" per resource, side by side; each answers with an AdminLoaded. Nothing
// without a server client.
void load_resources(AdminState& a, const JobContext& ctx, const std::vector<AdminResource>& resources);

// Sends the write; its AdminSaved answer carries its kind, what to reload afterwards and
// `seq` back. Nothing without a server client.
void post_and_reload(AdminState& a, const JobContext& ctx, AdminWriteRequest w, std::uint64_t seq = 0);

// Entering an administration page from another page: no form open (nor its typed
// password), no question pending, the first tab, no banners, and the page's resources
// read again.
void admin_page_entry(AdminState& a, const JobContext& ctx, Page p);

// Opens `record` in the form of `kind`, dropping any unsaved edit of the previous form.
void open_record_form(AdminFormState& f, AdminResource kind, const Json& record);

// A copy of the reply's "items" when it is an array; else an empty list (also when the
// resource has not been loaded).
Json extract_reply_items(const Json* reply);
// The cached reply of a resource, or none.
const Json* admin_resource(const AdminState& a, AdminResource r);

// The record's "id" when it is a JSON integer (within 64 bits). Only such a record may be
// edited or deleted: no action ever names a record by an id the server did not give.
std::optional<std::int64_t> record_id(const Json& record);

// Demo mode: opens the form "name:index" (a record of the cached list) or "name:new" (a
// resource that makes new records).
void demo_open_form(AdminState& a, std::string_view choice);
