// The ring-group calls, members and unanswered-callers pages.
#pragma once
#include <string_view>
#include <vector>

#include "base/json_read.h"
#include "model/view_model.h"

std::vector<ViewBlock> build_rg_calls_page(const Json& reply, std::string_view search);
std::vector<ViewBlock> build_rg_members_page(const Json& reply);
std::vector<ViewBlock> build_rg_missed_page(const Json& reply, std::string_view search);
