/*
 * Turns one department of the live snapshot into the texts and colours of its card. queue_card
 * reads the department and calls the smaller functions here for its callers and members; nothing
 * is kept between calls. The age passed in is added to the callers' waits alone, so the counts
 * stay those of the snapshot. The card and its rows point into the JSON they were built from, so
 * they must be dropped before it is replaced.
 */
#include "app/live/queue_card.h"

#include "app/live/live.h"
#include "app/live/snapshot.h"
#include "model/format.h"

CardMemberState card_member_state(bool paused, std::string_view state) {
  if (paused) return {"Σε παύση", live_colors::paused};
  if (state == "idle") return {"Διαθέσιμο", live_colors::available};
  if (state == "busy" || state == "inuse") return {"Σε κλήση", live_colors::in_call};
  if (state == "hold") return {"Σε αναμονή", live_colors::on_hold};
  if (state == "ringing") return {"Κουδουνίζει", live_colors::ringing};
  // Any other text lands here, as does the empty text of a missing state.
  return {"Μη διαθέσιμο", live_colors::offline};
}

std::string queue_waiting_text(double waiting) { return "σε αναμονή " + snap::number_text(waiting); }

Rgb queue_waiting_color(double waiting) { return waiting > 0 ? live_colors::error : live_colors::hint; }

Rgb queue_card_fill(double waiting) { return waiting > 0 ? live_colors::attention_fill : live_colors::card_fill; }

namespace {
std::string without_unknown(std::string s) {
  static constexpr std::string_view unknown = "<unknown>";
  // The search goes on from the cut, so repeated marks go in one pass; the spaces around them
  // stay.
  for (auto at = s.find(unknown); at != std::string::npos; at = s.find(unknown, at)) s.erase(at, unknown.size());
  return s;
}
}  // namespace

std::string caller_line(const Json& caller, double age) {
  // A wait of 65 seconds in a snapshot 3.2 seconds old is 68.2, shown as "1:08".
  return "  " + snap::number_text(snap::caller::pos(caller)) + ". " + normalize_number(snap::caller::num_text(caller)) +
         " " + without_unknown(snap::caller::name(caller)) + "  περιμένει " +
         running_text(snap::caller::wait(caller), age);
}

CardMemberRow member_row(const Json& member) {
  CardMemberRow r;
  r.member = &member;
  r.paused = snap::member_of::paused(member);
  r.state = card_member_state(r.paused, snap::member_of::state(member));
  r.name_line = snap::member_of::name(member) + " " + snap::member_of::ext_name(member);
  r.state_line = std::string(r.state.label) + " · " + snap::number_text(snap::member_of::taken(member)) + " κλήσεις";
  return r;
}

std::string today_line(const Json& queue) {
  return "Σήμερα: " + snap::number_text(snap::queue::completed(queue)) + " απαντήθηκαν · " +
         snap::number_text(snap::queue::abandoned(queue)) + " εγκαταλείφθηκαν";
}

QueueCard queue_card(const Json& queue, double age) {
  QueueCard c;
  c.queue = &queue;
  c.waiting = snap::queue::waiting(queue);  // read once: the tint and the header use it
  c.fill = queue_card_fill(c.waiting);
  c.header = snap::queue::number(queue) + " - " + snap::queue::name(queue);
  c.waiting_text = queue_waiting_text(c.waiting);
  c.waiting_color = queue_waiting_color(c.waiting);
  // Callers keep the snapshot's order; their "pos" is printed, not used for sorting.
  for (const auto& caller : snap::queue::callers(queue)) c.caller_lines.push_back(caller_line(caller, age));
  for (const auto& m : snap::queue::members(queue)) c.members.push_back(member_row(m));
  c.today_line = today_line(queue);
  return c;
}
