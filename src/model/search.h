// The search of call lists: a row matches when the lower-case search text occurs in
// the lower-case text of one of its cells (full Unicode lower-casing, accents kept).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "model/view_model.h"

// Full Unicode lower case; a capital sigma at the end of a word becomes "ς".
std::string lower_unicode(std::string_view s);

// True for an empty search; otherwise whether a cell's text contains the search.
// Callers pass the search already trimmed.
bool row_matches(const Row& row, std::string_view search);

// The rows that match, in their order.
std::vector<Row> filter_rows(std::vector<Row> rows, std::string_view search);
