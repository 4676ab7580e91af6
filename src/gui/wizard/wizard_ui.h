// The report wizard's window.
#pragma once
#include "app/actions.h"
#include "app/app.h"
#include "app/wizard/wizard_state.h"

// The window's body: edits the wizard in place; true when the user saves on the last step.
bool wizard_window_ui(WizardState& w, const Json& meta);

// The window, while a wizard is open.
void wizard_ui(App& app, Actions& out);
