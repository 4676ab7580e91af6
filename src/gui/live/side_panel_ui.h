// The live view's right panel: ring-group calls, department cards, conferences.
#pragma once
#include <optional>

#include "app/live/action_bodies.h"
#include "app/live/side_panel.h"
#include "base/json_read.h"

// The three sections, top to bottom; a pause/resume click fills `action`.
void live_side_panel_ui(const SidePanel& panel, bool can_act, std::optional<LiveCallAction>& action);
void ring_group_call_row_ui(const RingGroupRow& row);
