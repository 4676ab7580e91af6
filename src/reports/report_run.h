// Running a report, the period of the criteria, the request body and the view rebuild.
#pragma once
#include <string>
#include <utility>

#include "main/app.h"

// The first and last date of a preset relative to `today`; custom orders the pair.
std::pair<Date, Date> period_range(PeriodPreset p, PickerDate from, PickerDate to, Date today);
std::pair<Date, Date> period_range(PeriodPreset p, PickerDate from, PickerDate to);

// "Τετάρτη 09/12/2026", or two such texts joined by " – ".
std::string period_label(const App& app);
std::string period_label_for(PeriodPreset p, PickerDate from, PickerDate to, Date today);

// "%Y-%m-%d".
std::string iso_date(Date d);

// The body posted to "/report" and "/report/pdf".
Json report_params(const App& app);
Json report_params(const App& app, Date today);

bool pdf_available(Page page, const Json& meta);

// Starts the report request of the current page (does nothing more than refresh the
// service level without a server client).
void run_report(App& app);

// Rebuilds `view` from the loaded report with its own page's builder.
void rebuild_report_view(App& app);

// The job context of the current session.
struct JobContext;
JobContext job_context(const App& app);
