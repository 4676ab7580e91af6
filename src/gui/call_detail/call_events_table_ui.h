// The call's queue events and legs in the call window.
#pragma once
#include <utility>

#include "model/view_model.h"

// det_ev only when it has rows, then det_legs always (its no-data text when empty); the
// header clicks of these tables sort nothing.
void show_call_events_table(const std::pair<Table, Table>& tables);
