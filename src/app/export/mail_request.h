// What the mail worker is given: for now only the body of the report PDF to attach.
#pragma once
#include <optional>

#include "base/json_read.h"

struct MailRequest {
  std::optional<Json> pdf_body;  // set: download "/report/pdf" with it and attach the file
};
