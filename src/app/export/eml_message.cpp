#include "app/export/eml_message.h"

#include "app/export/base64.h"

namespace {
constexpr std::string_view kCrlf = "\r\n";
// 39 bytes make 52 base64 characters: "Subject: " and a 64-character word stay within 78.
constexpr std::size_t kWordBytes = 39;

// Length of the UTF-8 sequence starting with byte c (1 for a stray byte).
std::size_t sequence_length(unsigned char c) {
  if (c >= 0xF0 && c < 0xF8) return 4;
  if (c >= 0xE0) return c < 0xF0 ? 3 : 1;
  if (c >= 0xC0) return 2;
  return 1;
}

// Cuts the text into chunks of at most max_bytes, never inside a character.
std::vector<std::string_view> chunks(std::string_view text, std::size_t max_bytes) {
  std::vector<std::string_view> out;
  std::size_t start = 0, i = 0;
  while (i < text.size()) {
    std::size_t n = sequence_length(static_cast<unsigned char>(text[i]));
    if (i + n > text.size()) n = text.size() - i;
    if (i + n - start > max_bytes && i > start) {
      out.push_back(text.substr(start, i - start));
      start = i;
    }
    i += n;
  }
  if (i > start) out.push_back(text.substr(start, i - start));
  return out;
}

std::string folded(const std::vector<std::string>& words, std::string_view sep) {
  std::string out;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i) out += sep;
    out += words[i];
  }
  return out;
}

// The first bytes of the text, at most max_bytes, never ending inside a character.
std::string_view head_of(std::string_view text, std::size_t max_bytes) {
  std::vector<std::string_view> parts = chunks(text, max_bytes);
  if (parts.empty() || parts.front().size() > max_bytes) return {};
  return parts.front();
}

struct Part {
  std::string headers;  // each line ended by CR LF
  std::string body;     // base64 lines
};

Part html_part(std::string_view html) {
  return Part{"Content-Type: text/html; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n",
              encode_base64_lines(html)};
}

// The name in one form only, one encoded word on one line: readers that meet it in two
// forms, or folded, have mixed up the files.
Part attachment_part(const EmlAttachment& a) {
  std::string name = fit_attachment_name(a.name.empty() ? "report" : a.name);
  std::string word = "=?UTF-8?B?" + encode_base64(name) + "?=";
  Part p;
  p.headers += "Content-Type: " + std::string(attachment_content_type(name)) + "; name=\"" + word + "\"\r\n";
  p.headers += "Content-Disposition: attachment; filename=\"" + word + "\"\r\n";
  p.headers += "Content-Transfer-Encoding: base64\r\n";
  p.body = encode_base64_lines(a.bytes);
  return p;
}

// The boundary, lengthened until no part holds it.
std::string pick_boundary(const std::vector<Part>& parts) {
  std::string b(kEmlBoundary);
  for (int n = 0;; ++n) {
    bool clash = false;
    for (const Part& p : parts)
      clash = clash || p.headers.find(b) != std::string::npos || p.body.find(b) != std::string::npos;
    if (!clash) return b;
    b += "_" + std::to_string(n);
  }
}
}  // namespace

std::vector<std::string> encoded_words(std::string_view text, std::size_t max_bytes) {
  std::vector<std::string> out;
  for (std::string_view chunk : chunks(text, max_bytes)) out.push_back("=?UTF-8?B?" + encode_base64(chunk) + "?=");
  return out;
}

std::string fit_attachment_name(std::string_view name) {
  if (name.size() <= kAttachmentNameBytes) return std::string(name);
  std::size_t dot = name.rfind('.');
  std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot);
  if (ext.size() > 16) ext = {};  // not an extension: the whole name is the stem
  std::string_view stem = name.substr(0, name.size() - ext.size());
  return std::string(head_of(stem, kAttachmentNameBytes - ext.size())) + std::string(ext);
}

std::string_view attachment_content_type(std::string_view name) {
  if (name.ends_with(".pdf")) return "application/pdf";
  return "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
}

std::string build_eml_message(std::string_view subject, std::string_view html_body,
                              const std::vector<EmlAttachment>& attachments) {
  std::vector<Part> parts{html_part(html_body)};
  for (const EmlAttachment& a : attachments) parts.push_back(attachment_part(a));
  const std::string b = pick_boundary(parts);

  std::string m;
  m += "X-Unsent: 1\r\n";
  m += "MIME-Version: 1.0\r\n";
  m += "Subject: " + folded(encoded_words(subject, kWordBytes), "\r\n ") + "\r\n";
  m += "Content-Type: multipart/mixed; boundary=\"" + b + "\"\r\n";
  m += kCrlf;
  for (const Part& p : parts) {
    m += "--" + b + "\r\n";
    m += p.headers;
    m += kCrlf;
    m += p.body;
    m += kCrlf;
  }
  m += "--" + b + "--\r\n";
  return m;
}
