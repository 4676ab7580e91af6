// Report titles, saved-report descriptions, the server's default service level and the
// call-time cell.
#pragma once
#include <cstdint>

#include "model/json_read.h"

// The server's "settings"."default_sl" (an integer or an integer text); 20 otherwise.
std::int64_t read_default_service_level(const Json& meta);
