// The traffic page: the period's calls by hour, day, weekday or month, with the
// weekday averages and the department × hour heat maps of the hour grouping.
#pragma once
#include <vector>

#include "model/json_read.h"
#include "model/view_model.h"
#include "reports/report_state.h"

std::vector<ViewBlock> build_traffic_page(const Json& reply, TrafficGrouping grouping);
