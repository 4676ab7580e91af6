// Stored report definitions: the body a save posts, the body the wizard posts, and
// applying a definition to the report criteria.
#pragma once
#include <optional>

#include "app/reports/report_state.h"
#include "app/wizard/wizard_state.h"

struct App;

// "%Y-%m-%d" with a four-digit year and a real calendar day; nullopt otherwise.
std::optional<PickerDate> parse_iso_date(std::string_view text);

// The body of POST "/saved" from the save window, built from the page on screen.
Json saved_report_body(const ReportState& r, Page page, const Json& meta);
Json saved_report_body(const ReportState& r, Page page, const Json& meta, Date today);

// The definition the wizard stores (no "id", no "view", no "rgroup").
Json wizard_saved_report_body(const WizardState& w, const Json& meta, const std::string& name);
Json wizard_saved_report_body(const WizardState& w, const Json& meta, const std::string& name, Date today);

// Copies a definition into the criteria, the custom title, the applied id and the page.
// Runs nothing: callers run the report afterwards.
void apply_saved_report(ReportState& r, Page& page, const Json& meta, const Json& definition);

// The save window's confirmation: posts the page's definition and closes the window.
void save_report_confirmed(App& app);

// The server's answer to a stored definition: the status line, the applied id and title.
void apply_saved_report_answer(ReportState& r, std::string& status_line, const Json& reply);
