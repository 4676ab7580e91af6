// A server-given file name made safe to use on disk.
#pragma once
#include <string>
#include <string_view>

// The plain base name: no folders, no control characters, never "." or "..";
// "report.pdf" when nothing usable is left.
std::string safe_base_name(std::string_view name);
