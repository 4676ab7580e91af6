/*
 * Cuts after the last slash or backslash, then drops control characters and those Windows forbids
 * in names: "a/b\c:d?.pdf" becomes "cd.pdf". The fallback test comes last because dropping
 * characters can itself leave "..".
 */
#include "api/file_names.h"

std::string safe_base_name(std::string_view name) {
  auto cut = name.find_last_of("/\\");
  if (cut != std::string_view::npos) name.remove_prefix(cut + 1);
  std::string out;
  for (char c : name) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|')
      continue;
    out += c;
  }
  if (out.empty() || out == "." || out == "..") return "report.pdf";
  return out;
}
