// The ring-group calls, members and unanswered-callers pages.
#pragma once
#include <string_view>
#include <vector>

#include "base/compact_json.h"
#include "model/view_model.h"

// Each function builds one page's blocks from the server's reply; the members page alone takes no
// search text.
std::vector<ViewBlock> build_rg_calls_page(JsonRef reply, std::string_view search);
std::vector<ViewBlock> build_rg_members_page(JsonRef reply);
std::vector<ViewBlock> build_rg_missed_page(JsonRef reply, std::string_view search);
