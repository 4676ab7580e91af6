// The report mail in flight.
#pragma once

struct MailState {
  bool mail_busy = false;  // one mail job at a time
};
