// Display formats shared by every page: JSON values as text, counts, percentages,
// durations, dates, phone numbers, and the search match.
#pragma once
#include <string>
#include <string_view>

#include "model/json_read.h"

// Empty for null, a string unchanged, anything else its compact JSON text.
std::string json_text(const Json& v);

// White space (Unicode) removed at both ends.
std::string trim_unicode(std::string_view s);

// The heading form of a title: Greek accents removed, then upper case.
std::string upper_without_accents(std::string_view s);
