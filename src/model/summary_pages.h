// The pages about incoming department calls as a whole: dashboard, summary and service
// level, with the wait-time distribution table they share and the summary's two detail
// tables of answered and unanswered calls.
#pragma once
#include <vector>

#include "base/compact_json.h"
#include "model/view_model.h"

std::vector<ViewBlock> build_dashboard_page(JsonRef reply);
std::vector<ViewBlock> build_summary_page(JsonRef reply);
std::vector<ViewBlock> build_service_level_page(JsonRef reply);

// One row per "wait"."rows" bucket: its label, answered, unanswered, answered so far and
// the share of those in the answered calls and in all calls. No totals, unsorted.
Table build_wait_table(JsonRef reply);

// The summary's detail tables "det_a" (answered calls) and "det_u" (unanswered calls).
Table answered_details_table(JsonRef reply);
Table unanswered_details_table(JsonRef reply);
