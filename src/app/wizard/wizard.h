// The six-step report wizard: opening it, moving between its steps and finishing it.
#pragma once
#include <cstddef>
#include <optional>

#include "app/wizard/wizard_state.h"

struct App;

// Opens a new wizard, replacing any wizard already open.
void open_report_wizard(std::optional<WizardState>& wizard, const ReportCriteria& c, const Json& meta);

// The footer: one step back (never below the first), one step forward when the current
// step has no validation text (never beyond the last). False when nothing moved.
bool wizard_back(WizardState& w);
bool wizard_next(WizardState& w, const Json& meta);
// The last step can be saved: no validation text there.
bool wizard_can_finish(const WizardState& w, const Json& meta);

// The last step: closes the wizard, posts the new definition and, when asked, opens it and
// runs its report.
void wizard_finished(App& app);

// Demo mode: the wizard at `step` (the last one for a larger number) and the name
// "Γραμματεία – προηγούμενος μήνας"; every other choice is the one the wizard opens with.
void open_demo_wizard(std::optional<WizardState>& wizard, const ReportCriteria& c, const Json& meta, WizardStep step);
