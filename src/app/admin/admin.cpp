#include "app/admin/admin.h"

#include "model/format.h"

std::vector<std::string> page_resources(Page p) {
  std::vector<std::string> names;
  for (auto n : page_admin_resources(p)) names.emplace_back(n);
  return names;
}

void load_resources(AdminState& a, const JobContext& ctx, const std::vector<std::string>& names) {
  if (!ctx.api) return;
  for (const auto& name : names) {
    std::uint64_t seq = ++a.last_read;
    a.read_sent[name] = seq;
    start_admin_get(ctx, name, seq);
  }
}

void post_and_reload(AdminState& a, const JobContext& ctx, std::string path, Json body, std::vector<std::string> reload,
                     std::uint64_t seq) {
  if (!ctx.api) return;
  a.writes_in_flight += 1;
  a.admin_error.clear();
  a.admin_ok.clear();
  start_admin_post(ctx, std::move(path), std::move(body), std::move(reload), seq);
}

void admin_page_entry(AdminState& a, const JobContext& ctx, Page p) {
  a.admin_form.record = Json();
  a.admin_form.kind.clear();
  a.admin_tab = 0;
  a.admin_ok.clear();
  a.admin_error.clear();
  load_resources(a, ctx, page_resources(p));
}

void open_record_form(AdminFormState& f, const std::string& kind, const Json& record) {
  f.kind = kind;
  if (kind == "schedules") {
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

const Json* admin_resource(const AdminState& a, const std::string& name) {
  auto it = a.admin_resources.find(name);
  return it == a.admin_resources.end() ? nullptr : &it->second;
}
