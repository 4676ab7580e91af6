// Applying worker results: the one place where what a worker learned reaches the App.
#pragma once
#include <string>

#include "app/app.h"

// Drains the result channel and applies every waiting message, in send order. Every
// result first settles the flag its job set (so none stays set for ever and no two
// requests of one kind overlap); the payload of a job started in an earlier session is
// then dropped.
void poll_worker_results(App& app);

// What every result does whatever its session and outcome.
void settle_worker_message(App& app, const WorkerPayload& msg);

// The session is over: back to the login screen with the server's message.
void end_session(App& app, const ApiError& e);
// For the requests whose refusal ends the session: 401 ends it, any other error is shown
// in `line`.
void show_or_expire(App& app, const ApiError& e, std::string& line);

// Per kind, in their features' files.
void apply_login_done(App& app, LoginDone& m);
void apply_report_done(App& app, ReportDone& m);
void apply_pdf_done(App& app, PdfDone& m);
void apply_mail_done(App& app, MailDone& m);
void apply_excel_done(App& app, ExcelDone& m);
void apply_call_detail_done(App& app, CallDetailDone& m);
void apply_recording_done(App& app, RecordingDone& m);
void apply_admin_loaded(App& app, AdminLoaded& m);
void apply_admin_saved(App& app, AdminSaved& m);
void apply_live_loaded(App& app, LiveLoaded& m);
void apply_live_action_done(App& app, LiveActionDone& m);
