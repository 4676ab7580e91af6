#include "net/file_names.h"

#include <cstdint>

namespace {
constexpr std::string_view kDefaultName = "report.pdf";

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

// A header value is usable text only when every byte is a tab, a space or visible ASCII.
bool is_visible_ascii(std::string_view s) {
  for (unsigned char c : s)
    if (!(c == '\t' || c == ' ' || (c >= 0x21 && c <= 0x7E))) return false;
  return true;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%" and two hex digits become that byte; any other "%" stays as it is.
std::string percent_decode(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      int hi = hex_value(s[i + 1]), lo = hex_value(s[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

std::optional<std::string> extended_name(std::string_view value) {
  constexpr std::string_view key = "filename*=";
  std::size_t start = 0;
  while (start <= value.size()) {
    std::size_t end = value.find(';', start);
    if (end == std::string_view::npos) end = value.size();
    std::string_view param = trim(value.substr(start, end - start));
    start = end + 1;
    if (param.substr(0, key.size()) != key) continue;
    std::string_view rest = param.substr(key.size());
    if (std::size_t q = rest.find("''"); q != std::string_view::npos) rest = rest.substr(q + 2);
    std::string decoded = percent_decode(rest);
    if (!decoded.empty() && is_valid_utf8(decoded)) return decoded;
  }
  return std::nullopt;
}

std::optional<std::string> plain_name(std::string_view value) {
  constexpr std::string_view key = "filename=";
  std::size_t at = value.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view rest = value.substr(at + key.size());
  if (std::size_t next = rest.find(key); next != std::string_view::npos) rest = rest.substr(0, next);
  if (std::size_t semi = rest.find(';'); semi != std::string_view::npos) rest = rest.substr(0, semi);
  rest = trim(rest);
  while (!rest.empty() && rest.front() == '"') rest.remove_prefix(1);
  while (!rest.empty() && rest.back() == '"') rest.remove_suffix(1);
  if (rest.empty()) return std::nullopt;
  return std::string(rest);
}
}  // namespace

bool is_valid_utf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    std::size_t len;
    std::uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      len = 2, cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3, cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4, cp = c & 0x07;
    } else {
      return false;
    }
    if (i + len > s.size()) return false;
    for (std::size_t k = 1; k < len; ++k) {
      auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += len;
  }
  return true;
}

std::string download_file_name(std::optional<std::string_view> content_disposition) {
  if (!content_disposition) return std::string(kDefaultName);
  std::string_view value = trim(*content_disposition);
  if (!is_visible_ascii(value)) return std::string(kDefaultName);
  if (auto name = extended_name(value)) return *name;
  if (auto name = plain_name(value)) return *name;
  return std::string(kDefaultName);
}

std::string safe_base_name(std::string_view name, std::string_view fallback) {
  std::size_t cut = name.find_last_of("/\\:");
  if (cut != std::string_view::npos) name = name.substr(cut + 1);
  std::string out;
  for (unsigned char c : name)
    if (c >= 0x20 && c != 0x7F) out += static_cast<char>(c);
  if (out.empty() || out == "." || out == "..") return std::string(fallback);
  return out;
}
