// Standard base64 (RFC 4648: "+" and "/", "=" padding), in one line or in mail lines.
#pragma once
#include <string>
#include <string_view>

std::string encode_base64(std::string_view bytes);

// The base64 cut into lines of 76 characters joined by CR LF, none after the last line;
// empty input gives an empty text.
std::string encode_base64_lines(std::string_view bytes);
