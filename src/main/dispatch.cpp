/*
 * Takes finished work off the channel and writes its outcome into the App. A message must first
 * belong to the current session; its payload type then selects the function that applies it. A
 * successful login fills in the queues, agents and description before it may start a report, so
 * that the report finds them in place.
 */
#include "main/dispatch.h"

#include "model/collectors.h"
#include "model/format.h"
#include "reports/report_run.h"

void poll_worker_results(App& app) {
  while (auto msg = app.result_receiver.try_recv()) {
    // After a reconnect raises app.session from 3 to 4, a late reply marked 3 is skipped and the
    // loop goes on to the next message.
    if (msg->session != app.session) continue;
    apply_worker_message(app, msg->payload);
  }
}

void apply_worker_message(App& app, WorkerPayload& msg) {
  // The last branch is meant for MailDone. A new payload type without its own branch would land
  // there and fail to compile, since apply_mail_done takes only that type.
  std::visit(
      [&](auto& m) {
        using T = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<T, LoginDone>) apply_login_done(app, m);
        else if constexpr (std::is_same_v<T, ReportDone>) apply_report_done(app, m);
        else if constexpr (std::is_same_v<T, PdfDone>) apply_pdf_done(app, m);
        else if constexpr (std::is_same_v<T, CallDetailDone>) apply_call_detail_done(app, m);
        else if constexpr (std::is_same_v<T, RecordingDone>) apply_recording_done(app, m);
        else if constexpr (std::is_same_v<T, AdminLoaded>) apply_admin_loaded(app, m);
        else if constexpr (std::is_same_v<T, AdminSaved>) apply_admin_saved(app, m);
        else if constexpr (std::is_same_v<T, LiveLoaded>) apply_live_loaded(app, m);
        else if constexpr (std::is_same_v<T, LiveActionDone>) apply_live_action_done(app, m);
        else apply_mail_done(app, m);
      },
      msg);
}

// Only the login flag and the message change here; the client and the loaded data stay in the App.
void end_session(App& app, const ApiError& e) {
  app.logged_in = false;
  app.login_message = e.text + ". Συνδεθείτε ξανά.";
}

void show_or_expire(App& app, const ApiError& e, std::string& line) {
  if (e.kind == ApiErrorKind::Unauthorized)
    end_session(app, e);
  else
    line = api_error_text(e);
}

void apply_login_done(App& app, LoginDone& m) {
  // Cleared before the result is looked at, so a failed login ends the connecting state too.
  app.connecting = false;
  if (!m.result) {
    const ApiError& e = m.result.error();
    // For this kind of error the text is kept as the pending fingerprint, and login_message is
    // left as it was.
    if (e.kind == ApiErrorKind::UntrustedCert)
      app.pending_fingerprint = e.text;
    else
      app.login_message = api_error_text(e);
    return;
  }
  LoginOk& ok = m.result.value();
  app.display_name = ok.display_name;
  app.config.company = json_text(member(ok.meta, "company"));
  app.ui.window_title = app.config.company.empty() ? std::string("Ορβάντα") : app.config.company + " · Ορβάντα";
  // The queues and agents are read before ok.meta is moved into the App below. Anything other than
  // an array gives an empty set, which replaces the choice of the previous login.
  const Json& q = member(ok.meta, "queues");
  app.queues = q.is_array() ? collect_queue_ids(q) : std::set<std::string>{};
  const Json& a = member(ok.meta, "agents");
  app.agents = a.is_array() ? collect_agent_ids(a) : std::set<std::string>{};
  app.meta = std::move(ok.meta);
  app.logged_in = true;
  save_config(app.config);
  // Only a page with a report runs one.
  if (is_report_page(app.page)) run_report(app);
}
