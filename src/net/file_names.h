// File names of server downloads: the name from a Content-Disposition header, and the
// plain base name a caller puts on disk.
#pragma once
#include <optional>
#include <string>
#include <string_view>

// The name a file reply gives: "filename*=" (percent-decoded UTF-8) before "filename=";
// "report.pdf" without a header or a usable name.
std::string download_file_name(std::optional<std::string_view> content_disposition);

// `name` reduced to a plain file name: the part after the last "/", "\" or ":", without
// control characters; `fallback` when that leaves nothing, "." or "..".
std::string safe_base_name(std::string_view name, std::string_view fallback = "report.pdf");

bool is_valid_utf8(std::string_view s);
