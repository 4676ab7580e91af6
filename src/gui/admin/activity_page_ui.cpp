// The activity log page: the search row and the log's table.
#include "app/admin/activity_page.h"
#include "app/admin/admin.h"
#include "gui/admin/admin_pages_ui.h"
#include "gui/admin/admin_widgets_ui.h"
#include "gui/widgets/table_ui.h"

void activity_page_ui(App& app, Actions&) {
  AdminState& a = app.admin;
  search_field_ui(a.admin_search);
  // The log is not sorted: a header click is ignored, and its cells carry no links.
  (void)show_table(activity_table(admin_resource(a, AdminResource::Activity), a.admin_search), true);
}
