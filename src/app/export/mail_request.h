// What one mail worker is given. The result sender, the server client and the wake-up
// travel in the job's context; this is the mail itself.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/json_read.h"

struct MailRequest {
  std::filesystem::path base;                      // the attachments' path without extension
  std::vector<std::filesystem::path> attachments;  // in attaching order: the workbook when one was written
  std::string subject;
  std::string html_body;
  std::optional<Json> pdf_body;  // set: post it to "/report/pdf" and attach the PDF first
  // Why the attachment folder could not be had ("" when it exists): writing a file into
  // it then fails with this text.
  std::string folder_error;
};
