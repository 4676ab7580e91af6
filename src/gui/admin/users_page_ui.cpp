// Stand-in for the page body until it is built.
#include "gui/admin/admin_pages_ui.h"

void users_page_ui(App& app, Actions&) { resource_counts_ui(app); }
