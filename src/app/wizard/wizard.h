// The six-step report wizard: opening it and finishing it.
#pragma once
#include <optional>

#include "app/wizard/wizard_state.h"

struct App;

// Opens a new wizard, replacing any wizard already open.
void open_report_wizard(std::optional<WizardState>& wizard, const ReportCriteria& c, const Json& meta);

// The last step: posts the new definition and, when asked, opens it.
void wizard_finished(App& app);
