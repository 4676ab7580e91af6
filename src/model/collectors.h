// Ids, labels and series read from reply rows for charts, matrices and selections.
#pragma once
#include <set>
#include <string>

#include "model/json_read.h"

// All department ids ("queue") and extension ids ("agent") of the server description's lists.
std::set<std::string> collect_queue_ids(const Json& rows);
std::set<std::string> collect_agent_ids(const Json& rows);
