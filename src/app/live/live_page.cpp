/*
 * Builds the live page's header line from the snapshot's call count and node and the given age.
 */
#include "app/live/live_page.h"

#include "app/live/live.h"
#include "app/live/snapshot.h"

std::string live_header_line(const Json& snapshot, double age) {
  return snap::number_text(snap::active_calls(snapshot)) + " ενεργές κλήσεις · κόμβος " + snap::node(snapshot) +
         " · ενημέρωση πριν " + age_text(age);
}
