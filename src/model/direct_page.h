// The direct incoming page: calls that never entered a department, counted per
// extension they rang at, with the searchable call list.
#pragma once
#include <string_view>
#include <vector>

#include "base/compact_json.h"
#include "model/view_model.h"

std::vector<ViewBlock> build_direct_page(JsonRef reply, std::string_view search);
