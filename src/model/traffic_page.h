// The traffic page: the period's calls by hour, day, weekday or month, with the
// weekday averages and the department × hour heat maps of the hour grouping.
#pragma once
#include <vector>

#include "base/compact_json.h"
#include "model/view_model.h"
#include "model/report_inputs.h"

std::vector<ViewBlock> build_traffic_page(JsonRef reply, TrafficGrouping grouping);
