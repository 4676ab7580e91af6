// The report mail and the workbook save in flight.
#pragma once

struct MailState {
  bool mail_busy = false;   // one mail job at a time
  bool excel_busy = false;  // one workbook save at a time
};
