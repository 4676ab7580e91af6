// Replies written in tests as nlohmann values, read in the compact form the report pages
// keep: compact(j).root() lives until the end of the full expression that made it.
#pragma once
#include "base/compact_json.h"
#include "base/json_read.h"

inline CompactJson compact(const Json& j) { return compact_json_or_null(j.dump()); }
