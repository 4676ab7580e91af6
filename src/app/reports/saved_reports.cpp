/*
 * Turns the criteria on screen or the wizard's choices into the JSON body of a "/saved" write, and
 * turns a stored definition back into criteria. post_saved_report numbers a write and keeps its
 * context in saved_posts, where the success or failure answer finds it by that number and removes
 * it. An answer replaces the applied definition only while the page and definition_stamp still
 * equal those captured in the context, so the context must be taken at the moment of posting.
 */
#include "app/reports/saved_reports.h"

#include <charconv>
#include <limits>

#include "app/admin/admin.h"
#include "app/app.h"
#include "app/reports/report_run.h"
#include "app/reports/selection.h"
#include "model/collectors.h"
#include "model/format.h"
#include "model/pages.h"
#include "model/report_texts.h"

namespace {

// Repeated ids collapse into one and the result is sorted, whatever the stored order.
std::set<std::string> text_set(const Json& v) {
  std::set<std::string> out;
  for (const auto& e : as_list(v)) out.insert(json_text(e));
  return out;
}

// Other presets are relative to the current day and store no dates. For custom, period_range
// orders the pair first, so 2026-05-09 to 2026-05-01 is stored as from 2026-05-01 to 2026-05-09.
void put_custom_dates(Json& params, PeriodPreset period, PickerDate from, PickerDate to, Date today) {
  if (period != PERIOD_CUSTOM) return;
  auto [first, last] = period_range(period, from, to, today);
  params["from"] = iso_date(first);
  params["to"] = iso_date(last);
}

// An unset value becomes JSON null, so its key is still present in the body.
Json optional_int(const std::optional<std::int64_t>& v) { return v ? Json(*v) : Json(); }

// The page of a stored kind and view: the page with both, else the kind's own page, else
// the summary.
Page page_of_definition(const std::string& type, const std::string& view) {
  std::optional<Page> exact, by_key;
  for (const auto& info : all_pages()) {
    if (info.report_key.empty() || info.report_key != type) continue;
    // The first match is kept for each role, so the order of all_pages decides between pages that
    // share a key and view.
    if (!exact && info.view == view) exact = info.page;
    if (!by_key && info.view.empty()) by_key = info.page;
  }
  return exact ? *exact : by_key ? *by_key : Page::Summary;
}

}  // namespace

std::optional<PickerDate> parse_iso_date(std::string_view s) {
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
  int y = 0;
  unsigned m = 0, d = 0;
  auto num = [](std::string_view part, auto& out) {
    // from_chars accepts a minus sign for the signed year, so digits are checked first; otherwise
    // "-123-01-01", whose length and dashes fit, would parse.
    for (char c : part)
      if (c < '0' || c > '9') return false;
    auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
    return ec == std::errc() && p == part.data() + part.size();
  };
  if (!num(s.substr(0, 4), y) || !num(s.substr(5, 2), m) || !num(s.substr(8, 2), d)) return std::nullopt;
  Date date{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
  // 2026-02-30 passes the digit checks and is rejected here.
  if (!date.ok()) return std::nullopt;
  return to_picker_date(date);
}

std::optional<std::int64_t> exact_int(const Json& v) {
  // is_number_integer is also true for unsigned values, so this case must come first:
  // 9223372036854775808 would otherwise wrap to a negative number instead of giving nullopt.
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  if (v.is_number_integer()) return v.get<std::int64_t>();
  return std::nullopt;
}

Json saved_report_body(const ReportState& r, Page page, const Json& meta, Date today) {
  const ReportCriteria& c = r.criteria;
  std::set<std::string> listed_agents = collect_agent_ids(list(meta, "agents"));
  Json agents = selection_ids(c.agents, listed_agents);
  Json params = Json::object();
  params["period"] = std::string(period_key(c.period));
  params["queues"] = selection_ids(c.queues, collect_queue_ids(list(meta, "queues")));
  // A filter only while some, not all, of the listed extensions are chosen.
  params["filter_agents"] = !agents.empty() && !listed_agents.empty();
  // Must stay below the filter_agents line, which reads agents before this move empties it.
  params["agents"] = std::move(agents);
  // Read from the server's description and not from c.sl; apply_saved_report likewise takes the
  // level from meta and ignores the stored one.
  params["sl"] = read_default_service_level(meta);
  params["initial_period"] = c.initial_period;
  params["interval"] = c.interval;
  params["max_period"] = c.max_period;
  params["min_talk"] = c.min_talk;
  params["min_wait"] = c.min_wait;
  params["shift_id"] = optional_int(c.shift_id);
  params["rgroup"] = c.rgroup ? Json(*c.rgroup) : Json();
  put_custom_dates(params, c.period, c.from, c.to, today);
  if (auto view = page_view(page)) params["view"] = std::string(*view);

  Json body = Json::object();
  // Left out for a save as new, so that the body does not name the applied definition.
  if (r.applied_saved_id && !r.save_as_new) body["id"] = *r.applied_saved_id;
  body["name"] = trim_unicode(r.save_name);
  body["type"] = std::string(page_report_key(page).value_or(""));
  body["params"] = std::move(params);
  return body;
}

Json saved_report_body(const ReportState& r, Page page, const Json& meta) {
  return saved_report_body(r, page, meta, local_today());
}

Json wizard_agents_param(const WizardState& w, const Json& meta) {
  Json agents = Json::array();
  if (!w.filter_agents) return agents;
  // Every ticked extension the server still lists, all of them included when all are ticked.
  std::set<std::string> listed = collect_agent_ids(list(meta, "agents"));
  // With nothing listed there is nothing to check against, and every ticked id is kept. Ticked
  // {101, 102} against listed {102, 103} gives ["102"].
  for (const auto& a : w.agents)
    if (listed.empty() || listed.count(a)) agents.push_back(a);
  return agents;
}

Json wizard_saved_report_body(const WizardState& w, const Json& meta, const std::string& name, Date today) {
  Json params = Json::object();
  params["period"] = std::string(period_key(w.period));
  params["queues"] = selection_ids(w.queues, collect_queue_ids(list(meta, "queues")));
  params["agents"] = wizard_agents_param(w, meta);
  // The wizard's own switch, whereas saved_report_body derives this flag from the ids it sends.
  params["filter_agents"] = w.filter_agents;
  params["sl"] = w.sl;
  params["initial_period"] = 10;
  params["interval"] = 10;
  params["max_period"] = 60;
  params["min_talk"] = 0;
  params["min_wait"] = 0;
  params["shift_id"] = optional_int(w.shift_id);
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
  // An empty stored list means all, so it is expanded to the ids listed now; selection_ids turns a
  // full selection back into [] on the next save.
  if (c.queues.empty()) c.queues = collect_queue_ids(list(meta, "queues"));
  c.agents = text_set(member(params, "agents"));
  if (c.agents.empty()) c.agents = collect_agent_ids(list(meta, "agents"));
  // These three return to the ReportCriteria defaults whatever the definition stores.
  c.initial_period = 10;
  c.interval = 10;
  c.max_period = 60;
  c.min_talk = exact_int(member(params, "min_talk")).value_or(0);
  c.min_wait = exact_int(member(params, "min_wait")).value_or(0);
  c.sl = read_default_service_level(meta);
  c.shift_id = exact_int(member(params, "shift_id"));
  const Json& rg = member(params, "rgroup");
  c.rgroup = rg.is_string() ? std::optional<std::string>(rg.get<std::string>()) : std::nullopt;
  c.period = period_from_key(json_text(member(params, "period")));
  if (c.period == PERIOD_CUSTOM) {
    // A date that does not parse leaves the one already in the criteria.
    if (auto d = parse_iso_date(json_text(member(params, "from")))) c.from = *d;
    if (auto d = parse_iso_date(json_text(member(params, "to")))) c.to = *d;
  }
  r.report_title = json_text(member(definition, "name"));
  r.applied_saved_id = exact_int(member(definition, "id"));
  // Answers to writes posted before this point now fail the stamp comparison in
  // apply_saved_report_answer, so a late save cannot replace the definition just applied.
  r.definition_stamp += 1;

  const Json& v = member(params, "view");
  page = page_of_definition(json_text(member(definition, "type")), v.is_string() ? v.get<std::string>() : std::string());
  r.search_text.clear();
  note_page_opened(r);  // another report, even on the same page
}

SavedPost saved_post_context(const ReportState& r, Page page, std::uint64_t session, std::string name,
                             SavedPostSource source, bool adopt) {
  SavedPost p;
  p.name = std::move(name);
  p.source = source;
  p.adopt = adopt;
  p.page = page;
  p.definition_stamp = r.definition_stamp;
  p.session = session;
  return p;
}

std::uint64_t post_saved_report(ReportState& r, AdminState& a, const JobContext& ctx, Json body, SavedPost post) {
  if (!ctx.api) return 0;
  // Writes of an earlier session are never answered here: their contexts go.
  std::erase_if(r.saved_posts, [&](const auto& kv) { return kv.second.session != ctx.session; });
  // Incremented before use, so the first write is 1 and 0 stays free to mean that nothing was
  // sent.
  std::uint64_t seq = ++r.last_saved_post;
  // Stored before the request goes out, so the context is there whenever the answer arrives.
  r.saved_posts[seq] = std::move(post);
  post_and_reload(a, ctx, {AdminWriteKind::SavedReport, "/saved", std::move(body), {AdminResource::Saved}}, seq);
  return seq;
}

void save_report_confirmed(App& app) {
  ReportState& r = app.reports;
  JobContext ctx = job_context(app);
  post_saved_report(r, app.admin, ctx, saved_report_body(r, app.page, app.session.meta),
                    saved_post_context(r, app.page, ctx.session, trim_unicode(r.save_name), SavedPostSource::SaveDialog,
                                       true));
  // Drops the name kept from an earlier failure; saved_report_failed sets it again if this write
  // fails too.
  r.failed_save.reset();
  r.save_dialog_open = false;
}

void apply_saved_report_answer(ReportState& r, Page page, std::string& status_line, std::uint64_t seq,
                               const Json& reply) {
  auto it = r.saved_posts.find(seq);
  if (it == r.saved_posts.end()) {
    // Not one of ours (every save of the report pages carries a context): report it, and
    // let it name no definition.
    status_line = "Αποθηκεύτηκε η αναφορά «" + r.save_name + "»";
    return;
  }
  // Moved out before the erase, which destroys the stored context.
  SavedPost post = std::move(it->second);
  r.saved_posts.erase(it);
  status_line = "Αποθηκεύτηκε η αναφορά «" + post.name + "»";
  // The seq test handles answers that arrive out of order: once write 5 is adopted, the answer to
  // write 4 only changes the status line.
  bool current = post.page == page && post.definition_stamp == r.definition_stamp && seq > r.adopted_post;
  if (!post.adopt || !current) return;
  r.adopted_post = seq;
  // definition_stamp is not raised here, so a later write posted from the same definition can
  // still be adopted.
  r.applied_saved_id = exact_int(member(reply, "id"));
  r.report_title = post.name;
}

void saved_report_failed(ReportState& r, std::uint64_t seq, const std::string& error_text) {
  auto it = r.saved_posts.find(seq);
  if (it != r.saved_posts.end()) {
    // The window closed at the click; its next opening offers the name that was typed.
    const SavedPost& post = it->second;
    // The fields are copied before the erase below, which leaves `post` dangling. A wizard write
    // keeps no name, and an unknown number only sets the error text.
    if (post.source == SavedPostSource::SaveDialog) r.failed_save = FailedSave{post.name, post.page, post.definition_stamp};
    r.saved_posts.erase(it);
  }
  r.report_error = error_text;
}
