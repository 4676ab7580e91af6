// The ring-group summary page, and the ring-group KPI cards and table row that every
// ring-group page shares.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/compact_json.h"
#include "model/view_model.h"

// The six cards of ring-group calls; the service level is counted "sl" over "n".
ViewBlock rg_kpis(JsonRef kpis, std::int64_t threshold);

// Label, calls, answered, unanswered (red from a fifth), % answered, on the mobile,
// average and longest ringing, average and total talk.
NewRow rg_kpi_row(std::string label, JsonRef kpis);

std::vector<ViewBlock> build_ring_groups_page(JsonRef reply);
