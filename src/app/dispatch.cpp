/*
 * Takes queued worker messages in two steps: the busy flags are settled by payload type, whatever
 * the session, and then a payload whose session is still current goes to its feature's apply
 * function. Those flags live in App, so settling must come before the session check, or a stale
 * result would leave its flag set. An error that ends the session is routed to the login screen
 * instead of a feature's error line.
 */
#include "app/dispatch.h"

#include <type_traits>

#include "app/export/export_actions.h"

void poll_worker_results(App& app) {
  while (auto msg = app.result_receiver.try_recv()) {
    settle_worker_message(app, msg->payload);
    // Compared afresh for each message: if a handler changes the session, later messages in the
    // same drain are judged by the new one.
    if (msg->session != app.session.session) continue;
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
          else if constexpr (std::is_same_v<T, MailDone>) apply_mail_done(app, m);
          else if (m.for_mail) continue_report_mail(app, m);
          else apply_excel_done(app, m);
        },
        msg->payload);
  }
}

void settle_worker_message(App& app, const WorkerPayload& msg) {
  std::visit(
      [&](const auto& m) {
        using T = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<T, ReportDone>) {
          // Only the latest request's answer ends the loading; an older one is dropped.
          if (m.generation == app.reports.generation) app.reports.report_loading = false;
        } else if constexpr (std::is_same_v<T, PdfDone>) {
          app.reports.pdf_loading = false;
        } else if constexpr (std::is_same_v<T, MailDone>) {
          app.mail.mail_busy = false;
        } else if constexpr (std::is_same_v<T, ExcelDone>) {
          // A workbook for a mail of the current session clears nothing here, since
          // continue_report_mail still has work to do.
          if (!m.for_mail) {
            app.mail.excel_busy = false;
          } else if (!app.mail.pending_mail || app.mail.pending_mail->session != app.session.session) {
            // The mail of an earlier session is not sent: that user's report is gone.
            app.mail.mail_busy = false;
            app.mail.pending_mail.reset();
          }
        } else if constexpr (std::is_same_v<T, AdminSaved>) {
          // Saves are counted, not flagged: with two in flight the first answer leaves 1. The test
          // stops the count at zero.
          if (app.admin.writes_in_flight > 0) --app.admin.writes_in_flight;
        } else if constexpr (std::is_same_v<T, LiveLoaded>) {
          app.live.live_in_flight = false;
        }
      },
      msg);
}

void end_session(App& app, const ApiError& e) {
  app.session.logged_in = false;
  // A typed password and a pending question never wait behind the login screen.
  app.admin.admin_form.password_input.clear();
  app.admin.admin_confirm.reset();
  app.session.login_message = e.text + ". Συνδεθείτε ξανά.";
}

// On Unauthorized `line` keeps its old text.
void show_or_expire(App& app, const ApiError& e, std::string& line) {
  if (e.kind == ApiErrorKind::Unauthorized)
    end_session(app, e);
  else
    line = api_error_text(e);
}
