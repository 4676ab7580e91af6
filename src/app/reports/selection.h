// The department and extension selections against what the server lists (the listed ids:
// collect_queue_ids / collect_agent_ids of the description's lists): when a
// selection counts as "all", its "{n}/{m}" figure, and the ids it sends. A selection may
// hold ids the server no longer lists, so "all" is decided by inclusion, never by counting.
#pragma once
#include <cstddef>
#include <set>
#include <string>

#include "base/json_read.h"

// All: the selection is empty, or the server lists at least one id and every listed id is
// selected.
bool selection_is_all(const std::set<std::string>& chosen, const std::set<std::string>& listed);

// n of "{n}/{m}": the selected ids the server lists, or every selected id when it lists none.
std::size_t selection_count(const std::set<std::string>& chosen, const std::set<std::string>& listed);

// What a request or a saved definition carries: [] for all; else the selected ids the
// server lists, or the selection as it is when the server lists none.
Json selection_ids(const std::set<std::string>& chosen, const std::set<std::string>& listed);

// Whether the selection narrows what is counted: the server lists ids, the selection is not
// all, and it holds at least one listed id (one made only of ids the server no longer lists
// is sent as all).
bool selection_filters(const std::set<std::string>& chosen, const std::set<std::string>& listed);
