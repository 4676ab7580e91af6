// Stored report definitions: the body a save posts, the body the wizard posts, and
// applying a definition to the report criteria.
#pragma once
#include <optional>

#include "main/app.h"

// "%Y-%m-%d" with a four-digit year and a real calendar day; nullopt otherwise.
std::optional<PickerDate> parse_iso_date(std::string_view text);

// The body of POST "/saved" from the save window, built from the page on screen.
Json saved_report_body(const App& app);
Json saved_report_body(const App& app, Date today);

// The definition the wizard stores (no "id", no "view", no "rgroup").
Json wizard_saved_report_body(const WizardState& w, const Json& meta, const std::string& name);
Json wizard_saved_report_body(const WizardState& w, const Json& meta, const std::string& name, Date today);

// Copies a definition into the criteria, the custom title, the applied id and the page.
// Runs nothing: callers run the report afterwards.
void apply_saved_report(App& app, const Json& definition);
