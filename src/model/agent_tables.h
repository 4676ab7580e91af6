// The per-extension tables shared by several pages: answered queue calls per extension
// ("per_agent") and incoming against outgoing work per extension ("workload").
#pragma once
#include <optional>
#include <span>
#include <string_view>

#include "base/compact_json.h"
#include "model/view_model.h"

// One row per "per_agent" element that was offered or answered a call, most answered
// first (equal counts keep the reply's order).
Table build_per_agent_table(JsonRef reply);

// One row per element with incoming ("answered") or outgoing ("out_n") calls, labelled by
// `id_key` and its "name", incoming talk from `talk_key`; longest total talk first, with
// a "Σύνολο" totals row. None when no row is kept or no outgoing call was made.
std::optional<Table> workload_table(JsonRef rows, std::string_view id_key, std::string_view talk_key);
