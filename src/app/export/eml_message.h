// The unsent mail message (".eml") written when Outlook cannot take the mail: a
// multipart/mixed MIME message with the HTML body and the attachments, all in base64.
#pragma once
#include <string>
#include <string_view>
#include <vector>

struct EmlAttachment {
  std::string name;   // the file name shown (UTF-8)
  std::string bytes;  // the whole file
};

// The boundary every message starts from; extended while any part contains it.
inline constexpr std::string_view kEmlBoundary = "----=_Orvanta_7f3a";

// The message text, lines ended by CR LF. The subject goes as RFC 2047 encoded words on
// folded lines of at most 78 characters; each attachment's name (fit_attachment_name) as
// one encoded word on one line, in `name` and `filename` alike; bodies in base64 lines of
// 76 characters.
std::string build_eml_message(std::string_view subject, std::string_view html_body,
                              const std::vector<EmlAttachment>& attachments);

// The most bytes of UTF-8 an attachment's whole file name may have: some extractors cut a
// longer name and then mix up the files.
inline constexpr std::size_t kAttachmentNameBytes = 120;

// The name within kAttachmentNameBytes: its stem cut on a character boundary, its
// extension kept.
std::string fit_attachment_name(std::string_view name);

// "application/pdf" for a name ending in ".pdf" (exactly these letters), else the
// spreadsheet type.
std::string_view attachment_content_type(std::string_view name);

// The text as encoded words "=?UTF-8?B?...?=", each holding whole characters and at most
// `max_bytes` of them (at least one character each).
std::vector<std::string> encoded_words(std::string_view text, std::size_t max_bytes);
