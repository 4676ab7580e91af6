/*
 * Draws a call's queue events, if any, above its legs, ignoring both tables' results.
 */
#include "gui/call_detail/call_events_table_ui.h"

#include "gui/widgets/table_ui.h"

void show_call_events_table(const std::pair<Table, Table>& tables) {
  const auto& [legs, events] = tables;
  if (!events.rows.empty()) (void)show_table(events, false);
  (void)show_table(legs, false);
}
