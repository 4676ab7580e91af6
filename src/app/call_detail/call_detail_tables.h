// The two tables of the call window, built once from the GET /call/{id} reply: the
// exchange's legs of the call ("det_legs") and the queue events it went through
// ("det_ev"). Pure and lenient: any reply gives two tables.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json_read.h"
#include "model/view_model.h"

// (det_legs, det_ev); a reply that is not an object gives two tables without rows.
std::pair<Table, Table> build_call_detail(const Json& reply);

// One queue event as the events table shows it.
struct EventText {
  std::string label;
  std::string detail;
};
// The label and detail of event `code` with the texts of its "data" items.
EventText describe_queue_event(std::string_view code, const std::vector<std::string>& items);

// The "data" of an event as texts, one per array element (none when not an array).
std::vector<std::string> event_items(const Json& data);

// `agent` with every "NONE" taken out, left to right.
std::string agent_without_none(std::string_view agent);
