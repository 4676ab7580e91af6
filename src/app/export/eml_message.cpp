#include "app/export/eml_message.h"

#include "app/export/base64.h"

namespace {
constexpr std::string_view kCrlf = "\r\n";
// 39 bytes make 52 base64 characters: "Subject: " and a 64-character word stay within 78.
constexpr std::size_t kWordBytes = 39;
// 18 source bytes make at most 54 characters of %XX: every section line stays within 78.
constexpr std::size_t kSectionBytes = 18;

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

// RFC 2231 value characters: letters, digits and "-._" stay, every other byte is %XX.
std::string percent_encoded(std::string_view s) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                 c == '_';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// filename*=UTF-8''... for a short name; a longer one in sections, filename*0*=UTF-8''...;
// filename*1*=..., one per folded line.
std::string rfc2231_parameter(std::string_view param, std::string_view value) {
  std::vector<std::string_view> parts = chunks(value, kSectionBytes);
  if (parts.size() <= 1) return std::string(param) + "*=UTF-8''" + percent_encoded(value);
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += ";\r\n ";
    out += std::string(param) + "*" + std::to_string(i) + "*=" + (i == 0 ? "UTF-8''" : "") + percent_encoded(parts[i]);
  }
  return out;
}

struct Part {
  std::string headers;  // each line ended by CR LF
  std::string body;     // base64 lines
};

Part html_part(std::string_view html) {
  return Part{"Content-Type: text/html; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n",
              encode_base64_lines(html)};
}

Part attachment_part(const EmlAttachment& a) {
  std::string name = a.name.empty() ? "report" : a.name;
  std::string words = "\"" + folded(encoded_words(name, kWordBytes), "\r\n ") + "\"";
  Part p;
  p.headers += "Content-Type: " + std::string(attachment_content_type(name)) + ";\r\n name=" + words + "\r\n";
  p.headers += "Content-Disposition: attachment;\r\n " + rfc2231_parameter("filename", name) + ";\r\n filename=" + words +
               "\r\n";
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
