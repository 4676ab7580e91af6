// Running a report: the period of the criteria, the request body, the PDF rule, the run
// itself and the view rebuild from the kept reply.
#pragma once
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
  KeptView kept;
};
PreparedView prepare_view(Page page, const Json& reply, bool only_not_answered_later, TrafficGrouping grouping);
// What the report worker makes of a reply of `page` with the options of `r` as they are
// now: its PreparedView, so that a big reply is not built on the interface thread.
ReportPrepare report_preparer(const ReportState& r, Page page);

// Rebuilds `view` from the loaded report with its own page's builder: built without the
// search and indexed once (what a keystroke reuses, kept with the reply), then searched.
void rebuild_report_view(ReportState& r);
// The same from a page prepared for the loaded report; rebuilt when the options it was
// made with are no longer those of `r`.
void adopt_report_view(ReportState& r, PreparedView prepared);
// After a local option changed: when only the search did, the kept view is searched
// again without a rebuild; otherwise rebuild_report_view.
void update_report_view(ReportState& r);

// More than 60 s since the last report request, on the dashboard, for today, not loading.
bool dashboard_refresh_due(const ReportState& r, Page page, Instant now);

// The table a header click names: tables counted in block order, a table group counting
// each of its tables. nullptr beyond the last table.
Table* view_table_at(std::vector<ViewBlock>& view, std::size_t index);
// Sorts the clicked table of the current view by the clicked column.
void apply_header_click(ReportState& r, std::size_t table_index, std::size_t column);
