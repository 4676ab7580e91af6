// The extensions' outgoing calls to outside numbers: the five outgoing KPI cards and the
// section the summary pages append when the period had any.
#pragma once
#include <vector>

#include "base/compact_json.h"
#include "model/view_model.h"

// Five cards from the reply's "outgoing" ("n", "ans", "at", "mt", "tt", "scope").
KpisBlock outgoing_kpis(JsonRef reply);

// When "outgoing"."n" is above 0, appends the section heading, the cards, the daily chart
// and table of outgoing calls and, when there is one, the outgoing hourly chart;
// otherwise appends nothing.
void outgoing_section(JsonRef reply, std::vector<ViewBlock>& blocks);
