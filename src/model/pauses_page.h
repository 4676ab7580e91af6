// The agent pauses page: pauses, pause time and logins per extension, and the list of
// queue-member events narrowed by the search text.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "base/compact_json.h"
#include "model/view_model.h"

// Greek label of a queue-member event code (exact match); "–" for any other code.
std::string_view pause_event_label(std::string_view code);

std::vector<ViewBlock> build_agent_pauses_page(JsonRef reply, std::string_view search);
