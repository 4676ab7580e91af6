// The wizard window's body.
#pragma once
#include "app/actions.h"
#include "app/app.h"
#include "app/wizard/wizard_state.h"

// Edits the wizard in place; true when the user saves on the last step.
bool wizard_window_ui(WizardState& w, const Json& meta);

// "Τύπος", "Περίοδος", "Τμήματα", "Εσωτερικά", "Επιλογές", "Όνομα".
const char* wizard_step_title(std::size_t step);

// The wizard window, while a wizard is open.
void wizard_ui(App& app, Actions& out);
