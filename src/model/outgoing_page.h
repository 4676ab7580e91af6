// The outgoing page: calls the extensions placed to outside numbers, summed per
// extension, with the searchable call list.
#pragma once
#include <string_view>
#include <vector>

#include "base/compact_json.h"
#include "model/view_model.h"

std::vector<ViewBlock> build_outgoing_page(JsonRef reply, std::string_view search);
