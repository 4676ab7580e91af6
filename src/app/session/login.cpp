#include "app/session/login.h"

#include <algorithm>

#include "app/admin/admin.h"
#include "app/dispatch.h"
#include "app/reports/report_run.h"
#include "model/collectors.h"
#include "model/format.h"
#include "net/api_client.h"

std::string clean_server_url(std::string_view typed) {
  std::string url = trim_unicode(typed);
  while (!url.empty() && url.back() == '/') url.pop_back();
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0)
    url = "https://" + url;
  else if (url.rfind("http://", 0) == 0)
    url = "https://" + url.substr(7);
  if (url.find("/orvanta-api") == std::string::npos) url += "/orvanta-api";
  return url;
}

bool login_button_enabled(const SessionState& s, const Config& c) {
  return !s.connecting && !c.username.empty() && !trim_unicode(c.url).empty();
}

void connect(App& app) {
  SessionState& s = app.session;
  app.config.url = clean_server_url(app.config.url);
  std::vector<std::string> pins = app.config.extra_pins;
  s.api = new_api_client(app.config.url, std::move(pins));
  s.session += 1;
  s.connecting = true;
  s.login_message.clear();
  s.login_user = app.config.username;
  std::string password = std::move(s.password);
  s.password.clear();
  start_login(job_context(app), s.login_user, std::move(password));
}

namespace {
// The report of the user who was logged in, and every window showing it.
void forget_report(ReportState& r) {
  r.loaded_report.reset();
  r.view.reset();
  r.report_title.clear();
  r.applied_saved_id.reset();
  r.failed_save.reset();
}

// What the user at the desk made or opened: the next person must not see, play, export or
// overwrite it. The page, the criteria, the settings and the rest of the live page stay.
void forget_user_work(App& app) {
  forget_report(app.reports);
  app.call.recording_player.reset();
  app.call.open_call.reset();
  app.reports.queue_picker_open = false;
  app.reports.agent_picker_open = false;
  app.reports.save_dialog_open = false;
  app.wizard.reset();
  AdminState& a = app.admin;
  a.admin_resources.clear();
  a.read_applied.clear();
  a.admin_form = AdminFormState{};
  a.admin_confirm.reset();
  a.admin_ok.clear();
  a.admin_error.clear();
  a.settings_reload = 0;
  a.settings_saved_record = Json();
  // A call action's answer belongs to the user who asked for it.
  app.live.live_info.clear();
  app.live.live_error.clear();
  app.live.live_action_error.clear();
}
}  // namespace

void logout(App& app) {
  SessionState& s = app.session;
  if (s.api) start_logout(s.api);
  s.logged_in = false;
  // Whatever is still on its way for this user is dropped when it arrives.
  s.session += 1;
  s.password.clear();
  forget_user_work(app);
}

void accept_certificate(App& app, const std::string& fingerprint) {
  app.config.extra_pins.push_back(fingerprint);
  save_config(app.config);
  app.session.pending_fingerprint.reset();
  app.session.login_message = "Το πιστοποιητικό αποθηκεύτηκε. Πληκτρολογήστε ξανά τον κωδικό.";
}

void apply_login_done(App& app, LoginDone& m) {
  SessionState& s = app.session;
  s.connecting = false;
  if (!m.result) {
    const ApiError& e = m.result.error();
    if (e.kind == ApiErrorKind::UntrustedCert)
      s.pending_fingerprint = e.text;
    else
      s.login_message = api_error_text(e);
    return;
  }
  LoginOk& ok = m.result.value();
  // A session that expired keeps its work for the same user's next login; a different user
  // never sees it (the report while the first one loads, an open form, a call).
  if (s.login_user != s.last_user) forget_user_work(app);
  s.last_user = s.login_user;
  s.display_name = ok.display_name;
  app.config.company = json_text(member(ok.meta, "company"));
  app.ui.window_title = app.config.company.empty() ? std::string("Ορβάντα") : app.config.company + " · Ορβάντα";
  ReportCriteria& c = app.reports.criteria;
  const Json& q = member(ok.meta, "queues");
  c.queues = q.is_array() ? collect_queue_ids(q) : std::set<std::string>{};
  const Json& a = member(ok.meta, "agents");
  c.agents = a.is_array() ? collect_agent_ids(a) : std::set<std::string>{};
  s.meta = std::move(ok.meta);
  s.logged_in = true;
  save_config(app.config);
  // Only a page with a report runs one; an administration page reads the lists it lost.
  if (is_report_page(app.page)) run_report(app.reports, app.page, s.meta, job_context(app));
  std::vector<AdminResource> lists = page_resources(app.page);
  if (std::any_of(lists.begin(), lists.end(), [&](AdminResource r) { return !app.admin.admin_resources.count(r); }))
    load_resources(app.admin, job_context(app), lists);
}
