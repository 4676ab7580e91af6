// The report period by day and by hour: the daily chart and comparison table, and the
// hourly charts of incoming and outgoing calls trimmed to the busy hours.
#pragma once
#include <optional>

#include "base/compact_json.h"
#include "model/view_model.h"

// Answered and unanswered bars per "daily" row, labelled "Δευ 14/12".
Chart build_daily_chart(JsonRef reply);

// The comparison table of the "daily" rows ("Δευτέρα 14/12/2026") with the totals of "kpis".
Table build_daily_table(JsonRef reply);

// Incoming bars per "hourly" row from the first to the last hour with calls; none when
// no hour had any.
std::optional<Chart> build_hourly_chart(JsonRef reply);

// Outgoing bars ("out_ans", "out_n" minus "out_ans") from the first to the last hour
// with outgoing calls; none when no hour had any.
std::optional<Chart> outgoing_hourly_chart(JsonRef reply);
