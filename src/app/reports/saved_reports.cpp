#include "app/reports/saved_reports.h"

#include <charconv>

#include "model/collectors.h"
#include "model/format.h"
#include "model/report_texts.h"
#include "app/admin/admin.h"
#include "app/app.h"
#include "app/reports/report_run.h"
#include "model/pages.h"

namespace {

Json ids_or_all(const std::set<std::string>& chosen, std::size_t listed) {
  Json a = Json::array();
  if (chosen.size() == listed) return a;  // all: the definition follows the server's list
  for (const auto& id : chosen) a.push_back(id);
  return a;
}

std::set<std::string> text_set(const Json& v) {
  std::set<std::string> out;
  for (const auto& e : as_list(v)) out.insert(json_text(e));
  return out;
}

// A JSON integer that fits a signed 64-bit value.
std::optional<std::int64_t> signed_int(const Json& v) {
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  if (v.is_number_integer()) return v.get<std::int64_t>();
  return std::nullopt;
}

void put_custom_dates(Json& params, PeriodPreset period, PickerDate from, PickerDate to, Date today) {
  if (period != PERIOD_CUSTOM) return;
  auto [first, last] = period_range(period, from, to, today);
  params["from"] = iso_date(first);
  params["to"] = iso_date(last);
}

}  // namespace

std::optional<PickerDate> parse_iso_date(std::string_view s) {
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
  int y = 0;
  unsigned m = 0, d = 0;
  auto num = [](std::string_view part, auto& out) {
    for (char c : part)
      if (c < '0' || c > '9') return false;
    auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
    return ec == std::errc() && p == part.data() + part.size();
  };
  if (!num(s.substr(0, 4), y) || !num(s.substr(5, 2), m) || !num(s.substr(8, 2), d)) return std::nullopt;
  Date date{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
  if (!date.ok()) return std::nullopt;
  return to_picker_date(date);
}

Json saved_report_body(const ReportState& r, Page page, const Json& meta, Date today) {
  const ReportCriteria& c = r.criteria;
  std::size_t listed_queues = list(meta, "queues").size();
  std::size_t listed_agents = list(meta, "agents").size();
  Json params = Json::object();
  params["period"] = std::string(period_key(c.period));
  params["queues"] = ids_or_all(c.queues, listed_queues);
  params["agents"] = ids_or_all(c.agents, listed_agents);
  params["filter_agents"] = !c.agents.empty() && c.agents.size() < listed_agents;
  params["sl"] = read_default_service_level(meta);
  params["initial_period"] = c.initial_period;
  params["interval"] = c.interval;
  params["max_period"] = c.max_period;
  params["min_talk"] = c.min_talk;
  params["min_wait"] = c.min_wait;
  params["shift_id"] = c.shift_id ? Json(*c.shift_id) : Json();
  params["rgroup"] = c.rgroup ? Json(*c.rgroup) : Json();
  put_custom_dates(params, c.period, c.from, c.to, today);
  if (auto view = page_view(page)) params["view"] = std::string(*view);

  Json body = Json::object();
  if (r.applied_saved_id && !r.save_as_new) body["id"] = *r.applied_saved_id;
  body["name"] = trim_unicode(r.save_name);
  body["type"] = std::string(page_report_key(page).value_or(""));
  body["params"] = std::move(params);
  return body;
}

Json saved_report_body(const ReportState& r, Page page, const Json& meta) {
  return saved_report_body(r, page, meta, local_today());
}

Json wizard_saved_report_body(const WizardState& w, const Json& meta, const std::string& name, Date today) {
  std::size_t listed_queues = list(meta, "queues").size();
  Json params = Json::object();
  params["period"] = std::string(period_key(w.period));
  params["queues"] = ids_or_all(w.queues, listed_queues);
  Json agents = Json::array();
  if (w.filter_agents)
    for (const auto& a : w.agents) agents.push_back(a);
  params["agents"] = std::move(agents);
  params["filter_agents"] = w.filter_agents;
  params["sl"] = w.sl;
  params["initial_period"] = 10;
  params["interval"] = 10;
  params["max_period"] = 60;
  params["min_talk"] = 0;
  params["min_wait"] = 0;
  params["shift_id"] = w.shift_id ? Json(*w.shift_id) : Json();
  put_custom_dates(params, w.period, w.from, w.to, today);
  Json body = Json::object();
  body["name"] = name;
  body["type"] = w.type;
  body["params"] = std::move(params);
  return body;
}

Json wizard_saved_report_body(const WizardState& w, const Json& meta, const std::string& name) {
  return wizard_saved_report_body(w, meta, name, local_today());
}

void apply_saved_report(ReportState& r, Page& page, const Json& meta, const Json& definition) {
  ReportCriteria& c = r.criteria;
  const Json& params = obj(definition, "params");
  c.queues = text_set(member(params, "queues"));
  if (c.queues.empty()) c.queues = collect_queue_ids(list(meta, "queues"));
  c.agents = text_set(member(params, "agents"));
  if (c.agents.empty()) c.agents = collect_agent_ids(list(meta, "agents"));
  c.initial_period = 10;
  c.interval = 10;
  c.max_period = 60;
  c.min_talk = signed_int(member(params, "min_talk")).value_or(0);
  c.min_wait = signed_int(member(params, "min_wait")).value_or(0);
  c.sl = read_default_service_level(meta);
  c.shift_id = signed_int(member(params, "shift_id"));
  const Json& rg = member(params, "rgroup");
  c.rgroup = rg.is_string() ? std::optional<std::string>(rg.get<std::string>()) : std::nullopt;
  c.period = period_from_key(json_text(member(params, "period")));
  if (c.period == PERIOD_CUSTOM) {
    if (auto d = parse_iso_date(json_text(member(params, "from")))) c.from = *d;
    if (auto d = parse_iso_date(json_text(member(params, "to")))) c.to = *d;
  }
  r.report_title = json_text(member(definition, "name"));
  r.applied_saved_id = signed_int(member(definition, "id"));

  std::string type = json_text(member(definition, "type"));
  const Json& v = member(params, "view");
  std::string view = v.is_string() ? v.get<std::string>() : std::string();
  std::optional<Page> exact, by_key;
  for (const auto& info : all_pages()) {
    if (info.report_key.empty() || info.report_key != type) continue;
    if (!exact && info.view == view) exact = info.page;
    if (!by_key && info.view.empty()) by_key = info.page;
  }
  page = exact ? *exact : by_key ? *by_key : Page::Summary;
  r.search_text.clear();
}

void apply_saved_report_answer(ReportState& r, std::string& status_line, const Json& reply) {
  status_line = "Αποθηκεύτηκε η αναφορά «" + r.save_name + "»";
  r.applied_saved_id = signed_int(member(reply, "id"));
  r.report_title = r.save_name;
}

void save_report_confirmed(App& app) {
  ReportState& r = app.reports;
  post_and_reload(app.admin, job_context(app), "/saved", saved_report_body(r, app.page, app.session.meta), {"saved"});
  r.save_dialog_open = false;
}
