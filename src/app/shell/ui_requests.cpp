/*
 * Keeps a single repaint time, the earliest asked for: requests for 5 and 0.5 seconds leave the
 * 0.5.
 */
#include "app/shell/ui_requests.h"

void request_repaint_at(UiRequests& ui, Instant at) {
  if (!ui.repaint_at || at < *ui.repaint_at) ui.repaint_at = at;
}

void request_repaint_after(UiRequests& ui, double seconds) {
  request_repaint_at(ui, Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)));
}
