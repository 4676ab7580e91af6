/*
 * Turns the report criteria into a request and the reply into the page on display. run_report
 * starts a request under a new generation number, with a function from report_preparer that builds
 * the page from the reply; adopt_report_view then takes that page in. Later changes go through
 * update_report_view or apply_header_click, which post jobs to r.view_jobs, and poll_view_jobs
 * shows their results. The target kept there names the reply, page and options the view is being
 * made for, and decides whether a cheap job will do or a full build is needed.
 */
#include "app/reports/report_run.h"

#include <any>
#include <array>
#include <cstdio>

#include "app/reports/selection.h"
#include "base/free_later.h"
#include "model/collectors.h"
#include "model/format.h"
#include "model/report_builders.h"
#include "model/report_texts.h"
#include "model/sort.h"
#include "model/table_layout.h"

namespace {
// Calendar names stay inside each function: a file-wide using-directive would reach the
// files compiled after this one in its batch.
Date monday_of(Date d) {
  using namespace std::chrono;
  weekday wd{sys_days{d}};
  // c_encoding counts from Sunday as 0, so Wednesday gives (3 + 6) % 7 = 2 days back and Sunday
  // gives 6.
  unsigned since_monday = (wd.c_encoding() + 6) % 7;  // Monday 0 .. Sunday 6
  return add_days(d, -static_cast<int>(since_monday));
}

std::string long_date(Date d) {
  using namespace std::chrono;
  weekday wd{sys_days{d}};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02u/%02u/%04d", static_cast<unsigned>(d.day()), static_cast<unsigned>(d.month()),
                static_cast<int>(d.year()));
  return std::string(WEEKDAY_FULL[(wd.c_encoding() + 6) % 7]) + " " + buf;
}

}  // namespace

// Both ends of the range are included. The presets for the current week, month and year end today,
// not at the end of the period.
std::pair<Date, Date> period_range(PeriodPreset p, PickerDate from, PickerDate to, Date t) {
  using namespace std::chrono;
  switch (p) {
    case 0: return {t, t};
    case 1: return {add_days(t, -1), add_days(t, -1)};
    case 2: return {monday_of(t), t};
    case 3: {
      Date m = monday_of(t);
      // If today is Wednesday the 15th, m is the 13th and the range runs from the 6th to the 12th.
      return {add_days(m, -7), add_days(m, -1)};
    }
    case 4: return {Date{t.year(), t.month(), day{1}}, t};
    case 5: {
      // Subtracting from a year_month carries over the year, so January gives December of the year
      // before; "last" then finds the month's real length.
      year_month prev = year_month{t.year(), t.month()} - months{1};
      return {Date{prev / day{1}}, Date{prev / last}};
    }
    case 6: return {Date{t.year(), January, day{1}}, t};
    case 7: return {Date{t.year() - years{1}, January, day{1}}, Date{t.year() - years{1}, December, day{31}}};
    default: {
      // Every other preset takes the two picked dates, which may come in either order.
      Date a = from_picker_date(from), b = from_picker_date(to);
      if (sys_days{b} < sys_days{a}) std::swap(a, b);
      return {a, b};
    }
  }
}

std::pair<Date, Date> period_range(PeriodPreset p, PickerDate from, PickerDate to) {
  return period_range(p, from, to, local_today());
}

std::string iso_date(Date d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(d.year()), static_cast<unsigned>(d.month()),
                static_cast<unsigned>(d.day()));
  return buf;
}

std::string period_label_for(PeriodPreset p, PickerDate from, PickerDate to, Date today) {
  auto [a, b] = period_range(p, from, to, today);
  if (a == b) return long_date(a);
  return long_date(a) + " – " + long_date(b);
}

std::string period_label(const ReportCriteria& c) { return period_label_for(c.period, c.from, c.to, local_today()); }

// The caller passes today's date in, so that the request and a label made beside it can rest on
// the same day.
Json report_params(const ReportCriteria& c, const std::string& title, Page page, const Json& meta, Date today) {
  auto [first, last] = period_range(c.period, c.from, c.to, today);
  const std::set<std::string> listed_queues = collect_queue_ids(list(meta, "queues"));
  const std::set<std::string> listed_agents = collect_agent_ids(list(meta, "agents"));
  Json body = Json::object();
  body["agents"] = selection_ids(c.agents, listed_agents);
  body["filter_agents"] = selection_filters(c.agents, listed_agents);
  body["from"] = iso_date(first);
  body["initial_period"] = c.initial_period;
  body["interval"] = c.interval;
  body["max_period"] = c.max_period;
  body["min_talk"] = c.min_talk;
  body["min_wait"] = c.min_wait;
  body["queues"] = selection_ids(c.queues, listed_queues);
  // An unset choice is sent as null; the key itself is always there.
  body["rgroup"] = c.rgroup ? Json(*c.rgroup) : Json();
  body["shift_id"] = c.shift_id ? Json(*c.shift_id) : Json();
  body["sl"] = c.sl;
  body["title"] = title.empty() ? Json() : Json(title);
  body["to"] = iso_date(last);
  body["type"] = std::string(page_report_key(page).value_or(""));
  auto view = page_view(page);
  body["view"] = view ? Json(std::string(*view)) : Json();
  return body;
}

Json report_params(const ReportState& r, Page page, const Json& meta) {
  return report_params(r.criteria, r.report_title, page, meta, local_today());
}

bool pdf_available(Page page, const Json& meta) {
  const PageInfo& info = page_info(page);
  if (!info.pdf_possible) return false;
  std::string key(info.report_key);
  const Json& types = member(meta, "pdf_types");
  // An array in the description decides alone, even an empty one. The default kinds count only
  // when "pdf_types" is missing or of another type.
  if (types.is_array()) {
    for (const auto& t : types)
      if (t.is_string() && t.get<std::string>() == key) return true;
    return false;
  }
  for (auto k : DEFAULT_PDF_KINDS)
    if (k == key) return true;
  return false;
}

void run_report(ReportState& r, Page page, const Json& meta, const JobContext& ctx) {
  ReportCriteria& c = r.criteria;
  // Done before the client check, so the criteria follow the description even when no request can
  // start.
  if (!meta.is_null()) c.sl = read_default_service_level(meta);
  if (!ctx.api) return;
  // An empty selection is filled with everything the description lists, and the filled set stays
  // in the criteria after the run.
  if (c.queues.empty()) c.queues = collect_queue_ids(list(meta, "queues"));
  if (c.agents.empty()) c.agents = collect_agent_ids(list(meta, "agents"));
  // apply_report_done drops a reply whose generation is not the current one, so this step makes
  // any earlier request stale.
  r.generation += 1;
  r.report_loading = true;
  r.report_error.clear();
  r.report_requested_at = Clock::now();
  // Read once: around midnight, two readings could give the label and the request different days.
  Date today = local_today();
  r.run = ReportRun{page, period_label_for(c.period, c.from, c.to, today),
                    report_params(c, r.report_title, page, meta, today)};
  start_report_request(ctx, r.run.request, r.generation, report_preparer(r, page));
}

PreparedView prepare_view(Page page, JsonRef reply, bool only_not_answered_later, TrafficGrouping grouping) {
  ReportInputs in;  // no search: the search only selects rows of this view
  in.only_not_answered_later = only_not_answered_later;
  in.grouping = grouping;
  PreparedView p;
  p.view = build_report_page(page, reply, in);
  p.index = index_view(p.view);
  // The options travel with the page so that adopt_report_view can tell whether they still hold.
  p.only_not_answered_later = only_not_answered_later;
  p.grouping = grouping;
  return p;
}

ReportPrepare report_preparer(const ReportState& r, Page page) {
  // Captures copies, not r: the function runs on a worker while the user may be changing the
  // options.
  return [page, only = r.only_not_answered_later, grouping = r.traffic_grouping](const CompactJson& reply) {
    return std::any(prepare_view(page, reply.root(), only, grouping));
  };
}

namespace {
// The page the options of `r` ask for of the loaded report.
ViewTarget wanted_page(const ReportState& r) {
  // Needs a loaded report; each caller checks first. The reply is identified by its address.
  return ViewTarget{r.loaded_report->reply.get(), r.loaded_report->page, r.only_not_answered_later,
                    r.traffic_grouping};
}
}  // namespace

void rebuild_report_view(ReportState& r) {
  if (!r.loaded_report) {
    r.view.reset();
    // With no report left, pending jobs are forgotten and the target is emptied, so no late result
    // can bring the old page back.
    r.view_jobs.forget();
    r.view_jobs.target = {};
    return;
  }
  const LoadedReport& loaded = *r.loaded_report;
  r.view_jobs.target = wanted_page(r);
  // The first field is null because there is no finished page to start from. The view on display
  // stays until the result arrives.
  r.view_jobs.post(view_job::Build{nullptr, loaded.reply, loaded.page, r.only_not_answered_later, r.traffic_grouping,
                                   trim_unicode(r.search_text)});
}

void adopt_report_view(ReportState& r, PreparedView prepared) {
  if (!r.loaded_report) {
    rebuild_report_view(r);
    return;
  }
  // The search text is not compared: the page was made without one, and it is applied below.
  if (prepared.only_not_answered_later != r.only_not_answered_later || prepared.grouping != r.traffic_grouping) {
    free_in_background(std::move(prepared));
    rebuild_report_view(r);  // an option changed while the page was made
    return;
  }
  const LoadedReport& loaded = *r.loaded_report;
  KeptPage made{std::move(prepared.view), std::move(prepared.index), true, loaded.reply, loaded.page,
                prepared.only_not_answered_later, prepared.grouping};
  std::shared_ptr<KeptPage> page = share_page(std::move(made));
  r.view_jobs.target = wanted_page(r);
  std::string search = trim_unicode(r.search_text);
  if (search.empty() || !page->index.searched) {
    // The view takes its share of the page before the next line moves the pointer away.
    r.view = ShownView(page);  // the page before is freed on a thread of its own
    r.view_jobs.adopt(std::move(page));
    return;
  }
  // With a search to apply, the finished page goes along with the job, and the view before stays
  // up until the rows are selected.
  r.view_jobs.post(view_job::Build{std::move(page), loaded.reply, loaded.page, r.only_not_answered_later,
                                   r.traffic_grouping, std::move(search)});
}

void update_report_view(ReportState& r) {
  // Typing in the search box leaves the target as it is, so only the rows are selected again; a
  // changed option or a new reply needs a full build.
  if (r.loaded_report && r.view_jobs.target == wanted_page(r)) {
    r.view_jobs.post(view_job::Search{trim_unicode(r.search_text)});
    return;
  }
  rebuild_report_view(r);
}

namespace {
// Shows a job's result when it is the newest job's and made of the loaded reply.
void take_over(ReportState& r, ViewResult& result) {
  // Comes before the checks, so that a result dropped below is settled too.
  r.view_jobs.settled(result.job);
  if (result.job != r.view_jobs.posted() || !result.page || !r.loaded_report ||
      result.page->reply != r.loaded_report->reply)
    return;  // a newer job's result is on its way, or the view has gone
  // A search or sort can return the page already shown; then the view is kept and only the patch
  // changes it.
  if (r.view.page() != result.page) r.view = ShownView(result.page);  // the page before is freed elsewhere
  apply_patch(*r.view, result.page->index, result.patch);
}
}  // namespace

void poll_view_jobs(ReportState& r) {
  // Takes all the results that are ready without waiting for more.
  while (std::optional<ViewResult> result = r.view_jobs.take()) {
    take_over(r, *result);
    free_in_background(std::move(*result));  // what the view held, or the dropped result
  }
}

bool view_busy(const ReportState& r) { return r.view_jobs.busy(); }

bool settle_view_jobs(ReportState& r, std::chrono::milliseconds limit) {
  // The deadline is fixed once, so the limit covers all the jobs together, not each of them.
  const auto until = std::chrono::steady_clock::now() + limit;
  while (r.view_jobs.busy()) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= until) return false;
    std::optional<ViewResult> result =
        r.view_jobs.wait_for(std::chrono::duration_cast<std::chrono::milliseconds>(until - now));
    if (!result) return false;
    take_over(r, *result);
  }
  return true;
}

bool dashboard_refresh_due(const ReportState& r, Page page, Instant now) {
  if (page != Page::Dashboard || r.criteria.period != PERIOD_TODAY || r.report_loading) return false;
  // A clock that reads earlier than the last request counts as not due.
  if (now <= r.report_requested_at) return false;
  // Counted from the start of the request, not from its reply, so a failed one is also tried
  // again; at exactly 60 seconds it is not yet due.
  return now - r.report_requested_at > std::chrono::seconds(60);
}

Table* view_table_at(std::vector<ViewBlock>& view, std::size_t index) {
  // The blocks were passed in as non-const, so the const that table_by_number adds may be cast
  // away. The result may be null.
  return const_cast<Table*>(table_by_number(view, index));
}

void apply_header_click(ReportState& r, std::size_t table_index, std::size_t column) {
  if (!r.view) return;
  if (r.view.page()->indexed) {
    // A page made by the worker is sorted there; a click on a page about to be replaced
    // by another is lost with it.
    if (r.loaded_report && r.view_jobs.target == wanted_page(r)) r.view_jobs.post(view_job::Sort{table_index, column});
    return;
  }
  Table* t = view_table_at(*r.view, table_index);
  // A table or column number beyond the page leaves everything as it was.
  if (t && column < t->headers.size()) sort_table_by_column(*t, column);
}
