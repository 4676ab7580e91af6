// The unanswered callers page: one row per outside number with an unanswered department
// call, whether it was answered later, called back from an extension or never reached,
// and the sentence that counts those outcomes.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "base/compact_json.h"
#include "model/view_model.h"

// KPI cards, the callback sentence and the callers table.
std::vector<ViewBlock> build_unanswered_page(JsonRef reply, bool only_still, std::string_view search);

// The "unanswered" table, latest last call first. With `only_still` only callers not
// answered later are listed; a non-empty `search` keeps the callers whose number label
// contains it exactly (case-sensitive).
Table unanswered_callers_table(JsonRef reply, bool only_still, std::string_view search);

// How many numbers had an unanswered call, were answered on a later call of their own,
// were called back or had no contact, counted over every caller of the reply.
std::string callback_summary(JsonRef reply);
