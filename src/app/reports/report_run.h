// Running a report: the period of the criteria, the request body, the PDF rule, the run
// itself and the view rebuild from the kept reply.
#pragma once
#include <chrono>
#include <cstddef>
#include <string>
#include <utility>

#include "app/reports/report_state.h"
#include "net/workers.h"

// The first and last date of a preset relative to `today`; custom orders the pair.
std::pair<Date, Date> period_range(PeriodPreset p, PickerDate from, PickerDate to, Date today);
std::pair<Date, Date> period_range(PeriodPreset p, PickerDate from, PickerDate to);

// "Τετάρτη 09/12/2026", or two such texts joined by " – ".
std::string period_label(const ReportCriteria& c);
std::string period_label_for(PeriodPreset p, PickerDate from, PickerDate to, Date today);

// "%Y-%m-%d".
std::string iso_date(Date d);

// The body posted to "/report" and "/report/pdf".
Json report_params(const ReportCriteria& c, const std::string& title, Page page, const Json& meta, Date today);
Json report_params(const ReportState& r, Page page, const Json& meta);

bool pdf_available(Page page, const Json& meta);

// Starts the report request of `page` (does nothing more than refresh the service level
// without a server client). The period text and body are kept for the reply.
void run_report(ReportState& r, Page page, const Json& meta, const JobContext& ctx);

// A reply's page built without the search and indexed, with the options it was built with.
struct PreparedView {
  std::vector<ViewBlock> view;
  ViewSearchIndex index;
  bool only_not_answered_later = true;
  TrafficGrouping grouping = TrafficGrouping::Hour;
};
PreparedView prepare_view(Page page, JsonRef reply, bool only_not_answered_later, TrafficGrouping grouping);
// What the report worker makes of a reply of `page` with the options of `r` as they are
// now: its PreparedView, so that a big reply is not built on the interface thread.
ReportPrepare report_preparer(const ReportState& r, Page page);

// The view is rebuilt, searched and sorted by the view worker (app/reports/view_jobs.h);
// until the newest job's result arrives the page shows the last one, with the spinner.
// Rebuilds `view` from the loaded report with its own page's builder and the options of
// `r`, then searches it.
void rebuild_report_view(ReportState& r);
// The same from a page prepared for the loaded report, which is shown as it is when the
// options it was made with are those of `r` and nothing is searched.
void adopt_report_view(ReportState& r, PreparedView prepared);
// After a local option changed: when only the search did, the page is searched again
// without a rebuild; otherwise rebuild_report_view.
void update_report_view(ReportState& r);
// Takes over the newest job's result when it has arrived (each frame, interface thread).
void poll_view_jobs(ReportState& r);
// Whether the view waits for a job's result.
bool view_busy(const ReportState& r);
// Tests and tools: waits (up to `limit`) until the view has every result, taking them over.
bool settle_view_jobs(ReportState& r, std::chrono::milliseconds limit = std::chrono::seconds(120));

// More than 60 s since the last report request, on the dashboard, for today, not loading.
bool dashboard_refresh_due(const ReportState& r, Page page, Instant now);

// The table a header click names: tables counted in block order, a table group counting
// each of its tables. nullptr beyond the last table.
Table* view_table_at(std::vector<ViewBlock>& view, std::size_t index);
// Sorts the clicked table of the current view by the clicked column (on the view worker
// for a page it made).
void apply_header_click(ReportState& r, std::size_t table_index, std::size_t column);
