// The by-department page: the incoming KPI cards, the per-department chart and table,
// and three department matrices (calls per day, unanswered share per day, answers per
// extension) with the note naming the extensions shown.
#pragma once
#include <vector>

#include "base/compact_json.h"
#include "model/view_model.h"

std::vector<ViewBlock> build_by_queue_page(JsonRef reply);
