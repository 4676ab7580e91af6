// The tabs of the e-mail page, one file each.
#pragma once
#include "app/actions.h"
#include "app/app.h"

void schedules_tab_ui(App& app, Actions& out);
// The schedule form below the list; `saved` is the list the tab read.
void schedule_form_ui(App& app, const Json& saved, Actions& out);
void templates_tab_ui(App& app, Actions& out);
