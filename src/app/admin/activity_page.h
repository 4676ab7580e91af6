// The activity log page: the Greek labels of the action codes, the report-kind detail and
// the table of the log filtered by the search text.
#pragma once
#include <string>
#include <string_view>

#include "base/json_read.h"
#include "model/view_model.h"

// The label of an action code; an unknown code with "save_" and "delete_" rewritten.
std::string activity_action_label(std::string_view code);
// The detail of a "report" or "pdf" entry with its leading kind key replaced by the kind's
// title; any other detail unchanged.
std::string activity_detail(std::string_view code, std::string detail);
// The log of the cached reply (none: no rows), rows kept when a cell holds the search text
// (both lowered with the full Unicode mapping, accents kept, nothing trimmed).
Table activity_table(const Json* reply, std::string_view search);
