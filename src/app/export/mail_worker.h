// The mail worker: downloads the report's PDF when asked, opens a new Outlook message
// through the fixed PowerShell script, and falls back to an unsent message file opened
// with the default mail program; a message no program took is a failure that says where it
// lies. One MailDone per job.
#pragma once
#include <chrono>

#include "net/worker_message.h"
#include "net/workers.h"
#include "app/export/mail_request.h"

class ApiClient;

// How long the worker waits for the opener of the unsent message to end (xdg-open hands the
// file on and ends, or fails at once when no mail program is set). One still running then
// may be waiting for the mail program itself: the message counts as opened.
inline constexpr std::chrono::milliseconds kDraftOpenerWait{5000};

// The whole job, blocking; returns its one result. `client` is needed only for the PDF.
MailDone mail_report_thread(const ApiClient* client, MailRequest req);

// Starts the job on its own thread; it sends its MailDone and wakes the interface. A
// thread that cannot start sends a failed MailDone at once.
void start_mail_report(JobContext ctx, MailRequest req);
