/*
 * Surrounds the drawing of a frame: finished work is applied before the timers are checked, and
 * without a login no poll or refresh is started.
 */
#include "app/shell/frame.h"

#include "app/dispatch.h"
#include "app/live/live.h"
#include "app/reports/report_run.h"
#include "app/shell/demo.h"

void frame_begin(App& app, Instant now) {
  poll_worker_results(app);
  poll_view_jobs(app.reports);
  if (!app.session.logged_in) return;
  if (is_live_page(app.page)) {
    poll_live(app.live, job_context(app), false, now);
    request_repaint_after(app.ui, 0.5);
  }
  if (dashboard_refresh_due(app.reports, app.page, now))
    run_report(app.reports, app.page, app.session.meta, job_context(app));
  if (app.page == Page::Dashboard) request_repaint_after(app.ui, 5.0);
}

void frame_end(App& app, Actions& actions) {
  apply_actions(app, actions);
  // Set after the actions, since one of them may have changed the page.
  app.ui.fullscreen = app.wallboard.fullscreen && app.page == Page::Wallboard;
  demo_frame_step(app);
}
