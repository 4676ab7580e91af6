/*
 * Turns the criteria held in App into calendar dates, a label and a JSON request body, starts the
 * request, and builds the view from a loaded report. Label and body both take their dates from
 * period_range, so they agree for the same day. run_report completes the selections before
 * report_params reads them; rebuild_report_view needs no new request, only loaded_report and the
 * current search, filter and grouping.
 */
#include "reports/report_run.h"

#include <array>
#include <cstdio>

#include "api/workers.h"
#include "model/collectors.h"
#include "model/format.h"
#include "model/report_builders.h"
#include "model/report_texts.h"

namespace {
using namespace std::chrono;

constexpr std::array<const char*, 7> kWeekdays{"Δευτέρα", "Τρίτη",     "Τετάρτη", "Πέμπτη",
                                               "Παρασκευή", "Σάββατο", "Κυριακή"};

Date monday_of(Date d) {
  weekday wd{sys_days{d}};
  // Wednesday 09/12/2026 encodes as 3, so (3 + 6) % 7 = 2 days come off, giving Monday 07/12.
  // Sunday encodes as 0 and goes back six days.
  unsigned since_monday = (wd.c_encoding() + 6) % 7;  // Monday 0 .. Sunday 6
  return add_days(d, -static_cast<int>(since_monday));
}

std::string long_date(Date d) {
  weekday wd{sys_days{d}};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02u/%02u/%04d", static_cast<unsigned>(d.day()), static_cast<unsigned>(d.month()),
                static_cast<int>(d.year()));
  return std::string(kWeekdays[(wd.c_encoding() + 6) % 7]) + " " + buf;
}

// An empty set gives [] rather than null, and the set's sorted order makes equal selections give
// equal arrays.
Json id_array(const std::set<std::string>& ids) {
  Json a = Json::array();
  for (const auto& id : ids) a.push_back(id);
  return a;
}
}  // namespace

std::pair<Date, Date> period_range(PeriodPreset p, PickerDate from, PickerDate to, Date t) {
  switch (p) {
    case 0: return {t, t};
    case 1: return {add_days(t, -1), add_days(t, -1)};
    case 2: return {monday_of(t), t};
    case 3: {
      Date m = monday_of(t);
      // For today 09/12/2026, m is 07/12 and the range runs from 30/11 to 06/12.
      return {add_days(m, -7), add_days(m, -1)};
    }
    case 4: return {Date{t.year(), t.month(), day{1}}, t};
    case 5: {
      // Month arithmetic carries into the year, so January yields December of the year before;
      // `last` then finds the month's real end, leap years included.
      year_month prev = year_month{t.year(), t.month()} - months{1};
      return {Date{prev / day{1}}, Date{prev / last}};
    }
    case 6: return {Date{t.year(), January, day{1}}, t};
    case 7: return {Date{t.year() - years{1}, January, day{1}}, Date{t.year() - years{1}, December, day{31}}};
    // Preset 8 and any number above it land here; dates picked in reverse are swapped, so the
    // first never follows the second.
    default: {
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
  // Longer presets can also shrink to one day, such as this week on a Monday.
  if (a == b) return long_date(a);
  return long_date(a) + " – " + long_date(b);
}

std::string period_label(const App& app) { return period_label_for(app.period, app.from, app.to, local_today()); }

Json report_params(const App& app, Date today) {
  auto [first, last] = period_range(app.period, app.from, app.to, today);
  std::size_t listed = list(app.meta, "agents").size();
  Json body = Json::object();
  body["agents"] = id_array(app.agents);
  // Decided by count alone: 3 chosen of 10 listed gives true, while none or 10 of 10 gives false.
  body["filter_agents"] = !app.agents.empty() && app.agents.size() < listed;
  body["from"] = iso_date(first);
  body["initial_period"] = app.initial_period;
  body["interval"] = app.interval;
  body["max_period"] = app.max_period;
  body["min_talk"] = app.min_talk;
  body["min_wait"] = app.min_wait;
  body["queues"] = id_array(app.queues);
  body["rgroup"] = app.rgroup ? Json(*app.rgroup) : Json();
  body["shift_id"] = app.shift_id ? Json(*app.shift_id) : Json();
  body["sl"] = app.sl;
  body["title"] = app.report_title.empty() ? Json() : Json(app.report_title);
  body["to"] = iso_date(last);
  body["type"] = std::string(page_report_key(app.page).value_or(""));
  auto view = page_view(app.page);
  body["view"] = view ? Json(std::string(*view)) : Json();
  return body;
}

Json report_params(const App& app) { return report_params(app, local_today()); }

bool pdf_available(Page page, const Json& meta) {
  if (page_number(page) > 22) return false;
  std::string key(page_report_key(page).value_or(""));
  const Json& types = member(meta, "pdf_types");
  // A pdf_types array decides alone, even when empty; the default kinds apply only when there is
  // no array.
  if (types.is_array()) {
    for (const auto& t : types)
      if (t.is_string() && t.get<std::string>() == key) return true;
    return false;
  }
  for (auto k : DEFAULT_PDF_KINDS)
    if (k == key) return true;
  return false;
}

JobContext job_context(const App& app) { return JobContext{app.api, app.result_sender, app.waker, app.session}; }

void run_report(App& app) {
  if (!app.meta.is_null()) app.sl = read_default_service_level(app.meta);
  if (!app.api) return;
  // Both sets must be filled before report_params reads them below; the filled selection stays in
  // app afterwards.
  if (app.queues.empty()) app.queues = collect_queue_ids(list(app.meta, "queues"));
  if (app.agents.empty()) app.agents = collect_agent_ids(list(app.meta, "agents"));
  app.generation += 1;
  app.report_loading = true;
  app.report_error.clear();
  app.report_requested_at = Clock::now();
  start_report_request(job_context(app), report_params(app), app.generation, app.page);
}

void rebuild_report_view(App& app) {
  if (!app.loaded_report) {
    app.view.reset();
    return;
  }
  ReportInputs in;
  in.search = trim_unicode(app.search_text);
  in.only_not_answered_later = app.only_not_answered_later;
  in.grouping = app.traffic_grouping;
  // Uses the page stored with the reply, not app.page, which may have changed since the request.
  app.view = build_report_page(app.loaded_report->page, app.loaded_report->reply, in);
}
