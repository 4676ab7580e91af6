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

// The message text, lines ended by CR LF. Greek header texts go as RFC 2047 encoded words
// on folded lines of at most 78 characters; attachment names both as RFC 2231 parameters
// and as encoded words for older readers; bodies in base64 lines of 76 characters.
std::string build_eml_message(std::string_view subject, std::string_view html_body,
                              const std::vector<EmlAttachment>& attachments);

// "application/pdf" for a name ending in ".pdf" (exactly these letters), else the
// spreadsheet type.
std::string_view attachment_content_type(std::string_view name);

// The text as encoded words "=?UTF-8?B?...?=", each holding whole characters and at most
// `max_bytes` of them (at least one character each).
std::vector<std::string> encoded_words(std::string_view text, std::size_t max_bytes);
