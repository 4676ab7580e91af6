// The outgoing page: calls the extensions placed to outside numbers, summed per
// extension, with the searchable call list.
#pragma once
#include <string_view>
#include <vector>

#include "base/json_read.h"
#include "model/view_model.h"

std::vector<ViewBlock> build_outgoing_page(const Json& reply, std::string_view search);
