/*
 * Keeps the administration state in step with the requests it sends. Entering a page clears form,
 * question and banners and then reads the page's resources; each read is numbered, and writes are
 * counted while under way. Cached replies are looked up by resource, and records from them are
 * copied into the form, so editing does not touch the cache.
 */
#include "app/admin/admin.h"

#include <charconv>

#include "app/admin/admin_resources.h"
#include "model/format.h"

std::vector<AdminResource> page_resources(Page p) {
  auto listed = page_admin_resources(p);
  return {listed.begin(), listed.end()};
}

void load_resources(AdminState& a, const JobContext& ctx, const std::vector<AdminResource>& resources) {
  if (!ctx.api) return;
  for (AdminResource r : resources) {
    // One counter serves every resource, and read_sent keeps the newest number per resource: with
    // last_read at 4, two resources get 5 and 6. A repeated read thus overwrites the older number.
    std::uint64_t seq = ++a.last_read;
    a.read_sent[r] = seq;
    start_admin_get(ctx, std::string(admin_resource_name(r)), seq);
  }
}

void post_and_reload(AdminState& a, const JobContext& ctx, AdminWriteRequest w, std::uint64_t seq) {
  if (!ctx.api) return;
  // A count rather than a flag, because a second write may start before the first is answered.
  a.writes_in_flight += 1;
  a.admin_error.clear();
  a.admin_ok.clear();
  std::vector<std::string> reload;
  for (AdminResource r : w.reload) reload.emplace_back(admin_resource_name(r));
  start_admin_post(ctx, w.kind, std::move(w.path), std::move(w.body), std::move(reload), seq);
}

void admin_page_entry(AdminState& a, const JobContext& ctx, Page p) {
  a.admin_form.record = Json();
  a.admin_form.kind.reset();
  a.admin_form.password_input.clear();
  a.admin_confirm.reset();
  a.admin_tab = 0;
  a.admin_ok.clear();
  a.admin_error.clear();
  load_resources(a, ctx, page_resources(p));
}

void open_record_form(AdminFormState& f, AdminResource kind, const Json& record) {
  f.kind = kind;
  if (kind == AdminResource::Schedules) {
    // The list is edited as one text, "a, b". A missing or non-array value leaves it empty, which
    // also clears the text of the previous form.
    std::string joined;
    const Json& recipients = member(record, "recipients");
    if (recipients.is_array())
      for (const auto& r : recipients) {
        if (!joined.empty()) joined += ", ";
        joined += json_text(r);
      }
    f.recipients_text = std::move(joined);
  }
  f.password_input.clear();
  f.record = record;
}

Json extract_reply_items(const Json* reply) {
  if (!reply) return Json::array();
  const Json& items = member(*reply, "items");
  return items.is_array() ? items : Json::array();
}

const Json* admin_resource(const AdminState& a, AdminResource r) {
  auto it = a.admin_resources.find(r);
  return it == a.admin_resources.end() ? nullptr : &it->second;
}

std::optional<std::int64_t> record_id(const Json& record) {
  const Json& id = member(record, "id");
  // Must come before the signed test, since is_number_integer is true for unsigned values too.
  // Anything above INT64_MAX would turn negative in the cast, so it counts as no id.
  if (id.is_number_unsigned()) {
    auto u = id.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  if (id.is_number_integer()) return id.get<std::int64_t>();
  return std::nullopt;
}

void demo_open_form(AdminState& a, std::string_view choice) {
  auto colon = choice.find(':');
  if (colon == std::string_view::npos) return;
  std::optional<AdminResource> kind = admin_resource_named(choice.substr(0, colon));
  if (!kind) return;
  std::string_view which = choice.substr(colon + 1);
  if (which == "new") {
    // new_record is null for a resource that makes no new records; the request is then ignored.
    if (auto make = admin_resource_info(*kind).new_record) open_record_form(a.admin_form, *kind, make(a));
    return;
  }
  std::size_t index = 0;
  auto [end, ec] = std::from_chars(which.data(), which.data() + which.size(), index);
  // The whole text must be a number: "3" passes, while "3x" stops early and an empty text is an
  // error.
  if (ec != std::errc() || end != which.data() + which.size()) return;
  Json items = extract_reply_items(admin_resource(a, *kind));
  if (index < items.size() && items[index].is_object()) open_record_form(a.admin_form, *kind, items[index]);
}
