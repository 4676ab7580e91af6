// The server's administration resources, each read with GET "/{name}"; their names and
// what they hold are in app/admin/admin_resources.h.
#pragma once
#include <cstdint>

enum class AdminResource : std::uint8_t { Saved, Schedules, Templates, Sendlog, Shifts, Users, Activity, Settings };
