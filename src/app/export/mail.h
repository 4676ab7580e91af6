// Handing a report to the desktop mail client.
#pragma once
#include <optional>

#include "app/export/mail_request.h"
#include "net/downloaded_file.h"
#include "net/worker_message.h"
#include "net/workers.h"

// Builds and opens the message with its attachments; blocks (runs on the mail worker).
MailDone deliver_mail(const MailRequest& req, std::optional<DownloadedFile> pdf);

// The mail worker: downloads the PDF when asked, then hands the mail over; one MailDone.
void start_mail_report(JobContext ctx, MailRequest req);
