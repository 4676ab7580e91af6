/*
 * Assembles the live view's right panel from one snapshot and its age. side_panel walks the
 * ring-group calls, the departments and the conferences in the order sent and makes one row, card
 * or block of each, leaving the departments to queue_card. The cards point into the snapshot,
 * while the other parts hold texts of their own.
 */
#include "app/live/side_panel.h"

#include "app/live/live.h"
#include "app/live/snapshot.h"
#include "model/format.h"

RingGroupRow ring_group_row(const Json& rg_call, double age) {
  RingGroupRow r;
  std::string group = snap::rg_call::group(rg_call);
  // The conditional covers the whole sum, so a call without a group shows "?" alone, even when it
  // has a group name.
  r.title = group.empty() ? "?" : group + " - " + snap::rg_call::group_name(rg_call);
  std::string rung;
  for (const auto& ext : snap::rg_call::rung(rg_call)) {
    // Tests the text so far, so no comma leads: 101 and 102 give "101, 102".
    if (!rung.empty()) rung += ", ";
    rung += ext;
  }
  // The caller's name stays as sent: only the department cards drop "<unknown>".
  r.line = normalize_number(snap::rg_call::caller(rg_call)) + " " + snap::rg_call::caller_name(rg_call) +
           "  ·  κουδουνίζει σε " + rung + "  ·  " + running_text(snap::rg_call::secs(rg_call), age);
  return r;
}

ConferenceBlock conference_block(const Json& conference) {
  ConferenceBlock b;
  const Json& parties = snap::conference::parties(conference);
  b.title = snap::conference::name(conference) + " (" + std::to_string(parties.size()) + " συμμετέχοντες)";
  for (const auto& p : parties)
    b.parties.push_back("  " + normalize_number(snap::party::num_text(p)) + " " + snap::party::name(p) +
                        (snap::party::muted(p) ? " (σίγαση)" : ""));
  return b;
}

SidePanel side_panel(const Json& snapshot, double age) {
  SidePanel p;
  p.ring_section = snap::has_ring_groups(snapshot);
  if (p.ring_section)
    for (const auto& c : snap::rg_calls(snapshot)) p.rg_rows.push_back(ring_group_row(c, age));
  for (const auto& q : snap::queues(snapshot)) p.cards.push_back(queue_card(q, age));
  for (const auto& c : snap::conferences(snapshot)) p.conferences.push_back(conference_block(c));
  return p;
}
