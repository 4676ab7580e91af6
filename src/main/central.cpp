/*
 * Answers the main panel's questions about the App record and carries out what the user asks for
 * there. The helpers for timing, permission and links only read their arguments, with the time
 * passed in by the caller. The rest change the record and, where the server is involved, start a
 * request whose reply arrives later, so the window state they set has to stand on its own until
 * then.
 */
#include "main/central.h"

#include "api/admin_requests.h"
#include "api/workers.h"
#include "model/format.h"
#include "model/sort.h"
#include "reports/report_run.h"
#include "reports/saved_reports.h"

bool dashboard_refresh_due(const App& app, Instant now) {
  if (app.page != Page::Dashboard || app.period != PERIOD_TODAY || app.report_loading) return false;
  if (now <= app.report_requested_at) return false;
  return now - app.report_requested_at > std::chrono::seconds(60);
}

double live_age_seconds(const App& app, Instant now) {
  if (now <= app.live_updated_at) return 0.0;
  return std::chrono::duration<double>(now - app.live_updated_at).count();
}

bool allowed_to_act(const Json& meta) { return member(member(meta, "me"), "can_act") == Json(true); }

CallLink parse_call_link(const std::string& link) {
  // Searching backwards from position 0 tests the prefix only: "rec:123" gives "123" and true,
  // while "rec:" further along is left in the id.
  if (link.rfind("rec:", 0) == 0) return {link.substr(4), true};
  return {link, false};
}

void open_call_link(App& app, const std::string& link) {
  if (!app.api) return;
  // Drops the previous player before the new call takes over the window.
  app.player.reset();
  CallLink l = parse_call_link(link);
  CallDetailState st;
  st.call_id = l.call_id;
  st.play_after_load = l.recording;
  st.recording_only = l.recording;
  app.call_detail = std::move(st);
  start_call_details(job_context(app), l.call_id);
}

// One counter runs across all blocks: for a table, a group of two and another table, index 2 is
// the second table of the group. The result points into `view` and is valid only while that view
// is kept.
Table* view_table_at(std::vector<ViewBlock>& view, std::size_t index) {
  std::size_t n = 0;
  for (auto& block : view) {
    if (auto* t = std::get_if<TableBlock>(&block)) {
      if (n++ == index) return &t->table;
    } else if (auto* g = std::get_if<TableGroupBlock>(&block)) {
      for (auto& table : g->tables)
        if (n++ == index) return &table;
    }
  }
  return nullptr;
}

void apply_header_click(App& app, std::size_t table_index, std::size_t column) {
  if (!app.view) return;
  Table* t = view_table_at(*app.view, table_index);
  if (t && column < t->headers.size()) sort_table_by_column(*t, column);
}

void save_report_confirmed(App& app) {
  post_and_reload(app, "/saved", saved_report_body(app), {"saved"});
  app.save_dialog_open = false;
}

void wizard_finished(App& app) {
  if (!app.wizard) return;
  // Moved to a local first, since the reset destroys the stored wizard while its values are still
  // needed below.
  WizardState w = std::move(*app.wizard);
  app.wizard.reset();
  app.save_name = trim_unicode(w.name);
  Json body = wizard_saved_report_body(w, app.meta, app.save_name);
  // The copy must be taken before the post, which moves `body` away.
  Json definition = body;  // the same values, and no "id"
  post_and_reload(app, "/saved", std::move(body), {"saved"});
  if (w.open_after_save) {
    apply_saved_report(app, definition);
    app.loaded_saved_id.reset();  // the reply to the save brings the new id
    run_report(app);
  }
}

void close_extension_window(App& app) {
  app.selected_extension.reset();
  app.pending_hangup.reset();
}
