// Handing a report to the desktop mail client.
#pragma once
#include <optional>

#include "api/downloaded_file.h"
#include "api/worker_message.h"
#include "export/mail_request.h"

// Builds and opens the message with its attachments; blocks (runs on the mail worker).
MailDone deliver_mail(const MailRequest& req, std::optional<DownloadedFile> pdf);
