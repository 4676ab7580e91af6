// The six-step report wizard's state.
#pragma once
#include "main/app.h"

// Opens a new wizard, replacing any wizard already open.
void open_report_wizard(App& app);
