// The bodies of the administration pages, one file each, and the table that finds a
// page's body.
#pragma once
#include <span>

#include "app/actions.h"
#include "app/app.h"

void saved_page_ui(App& app, Actions& out);     // saved reports
void email_page_ui(App& app, Actions& out);     // e-mail schedules, templates, send log
void shifts_page_ui(App& app, Actions& out);
void users_page_ui(App& app, Actions& out);
void activity_page_ui(App& app, Actions& out);
void settings_page_ui(App& app, Actions& out);

struct AdminPageDrawing {
  Page page;
  void (*draw)(App& app, Actions& out);
};
// One row per administration page.
std::span<const AdminPageDrawing> admin_page_drawings();
