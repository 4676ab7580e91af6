/*
 * Decides which navigation groups show and are open, and carries out a page change. change_page
 * first clears what belonged to the old page, then starts the work of the new one by its kind; a
 * page of no listed kind only gets the clearing.
 */
#include "app/shell/navigation.h"

#include <algorithm>

#include "app/admin/admin.h"
#include "app/live/live.h"
#include "app/reports/report_run.h"
#include "app/reports/selection.h"
#include "model/collectors.h"

bool ring_groups_offered(const Json& meta) {
  const Json& rg = member(meta, "ring_groups");
  return rg.is_array() && !rg.empty();
}

bool nav_group_shown(const NavGroup& g, const Json& meta) {
  return g.id != NavGroupId::RingGroups || ring_groups_offered(meta);
}

// The title itself is what the settings file stores, so a group whose title changes opens again
// until it is collapsed anew.
bool nav_group_collapsed(const Config& c, std::string_view title) {
  return std::find(c.nav_closed.begin(), c.nav_closed.end(), title) != c.nav_closed.end();
}

void toggle_nav_group(Config& c, std::string_view title) {
  if (nav_group_collapsed(c, title))
    std::erase(c.nav_closed, std::string(title));
  else
    c.nav_closed.emplace_back(title);
  save_config(c);
}

void change_page(App& app, Page p) {
  app.page = p;
  ReportState& r = app.reports;
  r.report_title.clear();
  r.applied_saved_id.reset();
  r.definition_stamp += 1;  // a save in flight no longer names this page's definition
  r.search_text.clear();
  app.admin.admin_form.password_input.clear();  // a typed password never outlives its page
  JobContext ctx = job_context(app);
  if (is_admin_page(p)) {
    admin_page_entry(app.admin, ctx, p);
  } else if (is_live_page(p)) {
    poll_live(app.live, ctx, true);
  } else if (is_report_page(p)) {
    // Set before run_report, which receives these criteria. They are shared by the report pages,
    // so the period stays on today after leaving the dashboard.
    if (p == Page::Dashboard && r.criteria.period != PERIOD_TODAY) r.criteria.period = PERIOD_TODAY;
    note_page_opened(r);
    run_report(r, p, app.session.meta, ctx);
  }
}

std::string extension_filter_note(const ReportCriteria& c, Page page, const Json& meta) {
  // Shown exactly while the request filters by extensions, with what it sends.
  const std::set<std::string> listed = collect_agent_ids(list(meta, "agents"));
  if (!page_info(page).extension_note || !selection_filters(c.agents, listed)) return {};
  const Json sent = selection_ids(c.agents, listed);
  std::string ids;
  // At most six ids are spelled out: with 8 sent, six are followed by ", …" while the count still
  // says 8.
  for (std::size_t n = 0; n < sent.size() && n < 6; ++n) {
    if (n > 0) ids += ", ";
    ids += as_text(sent[n]);
  }
  if (sent.size() >= 7) ids += ", …";
  return "Φίλτρο εσωτερικών: μόνο κλήσεις που απάντησαν ή κουδούνισαν στα " + std::to_string(sent.size()) +
         " επιλεγμένα (" + ids + ")";
}
