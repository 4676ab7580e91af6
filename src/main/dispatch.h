// Applying worker results: the one place where what a worker learned reaches the App.
#pragma once
#include <string>

#include "main/app.h"

// Drains the result channel and applies every waiting message, in send order. Results
// of an earlier session (before the last connect) are dropped.
void poll_worker_results(App& app);

// Applies one message (the drain calls it for each).
void apply_worker_message(App& app, WorkerPayload& msg);

// The session is over: back to the login screen with the server's message.
void end_session(App& app, const ApiError& e);
// For the requests whose refusal ends the session: 401 ends it, any other error is shown
// in `line`.
void show_or_expire(App& app, const ApiError& e, std::string& line);

// Per kind, in their own files.
void apply_login_done(App& app, LoginDone& m);
void apply_report_done(App& app, ReportDone& m);
void apply_pdf_done(App& app, PdfDone& m);
void apply_mail_done(App& app, MailDone& m);
void apply_call_detail_done(App& app, CallDetailDone& m);
void apply_recording_done(App& app, RecordingDone& m);
void apply_admin_loaded(App& app, AdminLoaded& m);
void apply_admin_saved(App& app, AdminSaved& m);
void apply_live_loaded(App& app, LiveLoaded& m);
void apply_live_action_done(App& app, LiveActionDone& m);

// The admin_success line of a phone-book test reply; also fills the error banner and the
// settings form's test flags.
std::string phonebook_test_result(App& app, const Json& reply);
