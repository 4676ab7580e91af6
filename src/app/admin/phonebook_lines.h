// The lines that report a caller-name source test.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "base/json_read.h"

// "✗ {label}: {message}" for each pair whose value is present and not null.
std::vector<std::string> collect_phonebook_error_lines(const std::pair<std::string, Json>& first,
                                                       const std::pair<std::string, Json>& second);

// "{number} → {name}" per sample item.
std::vector<std::string> collect_phonebook_sample_lines(const Json& items);
