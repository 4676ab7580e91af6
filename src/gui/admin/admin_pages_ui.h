// The bodies of the administration pages, one file each.
#pragma once
#include "app/actions.h"
#include "app/app.h"

void saved_page_ui(App& app, Actions& out);     // saved reports
void email_page_ui(App& app, Actions& out);     // e-mail schedules, templates, send log
void shifts_page_ui(App& app, Actions& out);
void users_page_ui(App& app, Actions& out);
void activity_page_ui(App& app, Actions& out);
void settings_page_ui(App& app, Actions& out);
