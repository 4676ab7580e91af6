// The report mail and the workbook save in flight.
#pragma once
#include <cstdint>
#include <optional>

#include "app/export/mail_request.h"

// A mail waiting for its workbook to be written.
struct PendingMail {
  MailRequest request;
  std::uint64_t session = 0;  // the session it was composed in
};

struct MailState {
  bool mail_busy = false;   // one mail job at a time, from its composing to its MailDone
  bool excel_busy = false;  // one workbook save at a time
  std::optional<PendingMail> pending_mail;
};
