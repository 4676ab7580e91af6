// The central panel: the page of the current page's kind.
#include "gui/admin/admin_ui.h"
#include "gui/live/live_page_ui.h"
#include "gui/reports/report_page_ui.h"
#include "gui/shell/shell_ui.h"
#include "gui/wallboard/wallboard_ui.h"

// The page's kind decides, so pages of one kind share a function, which reads app.page itself if
// it must tell them apart.
void central_panel_ui(App& app, Actions& out) {
  switch (page_info(app.page).kind) {
    case PageKind::Admin: admin_page_ui(app, out); break;
    case PageKind::Live: live_page_ui(app, out); break;
    case PageKind::Wallboard: wallboard_page_ui(app, out); break;
    case PageKind::Report: report_page_ui(app, out); break;
  }
}
