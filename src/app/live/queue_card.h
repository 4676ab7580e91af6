// A department card of the live view without drawing: its tint, header, waiting count,
// caller lines, member rows with their own state table, and today's line.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "app/live/live_colors.h"
#include "base/json_read.h"

struct CardMemberState {
  std::string_view label;
  Rgb color;
  bool operator==(const CardMemberState&) const = default;
};
// The card's own table: paused first (whatever the state), then the state text
// (compared exactly, case included).
CardMemberState card_member_state(bool paused, std::string_view state);

struct CardMemberRow {
  const Json* member = nullptr;  // into the snapshot, for the pause body
  CardMemberState state;
  bool paused = false;
  std::string name_line;   // "{name} {ext_name}"
  std::string state_line;  // "{state label} · {taken} κλήσεις"
};

struct QueueCard {
  const Json* queue = nullptr;  // into the snapshot, for the pause body
  double waiting = 0;
  Rgb fill;                     // tinted while callers wait
  std::string header;           // "{queue} - {name}"
  std::string waiting_text;     // "σε αναμονή {}"
  Rgb waiting_color;
  std::vector<std::string> caller_lines;
  std::vector<CardMemberRow> members;
  std::string today_line;
};

namespace card_geometry {
inline constexpr float margin_x = 8, margin_y = 6, rounding = 6, stroke = 1;
inline constexpr float header_size = 13, small_size = 11;
inline constexpr float dot_box = 10, dot_radius = 5;
inline constexpr float space_after = 4;
}  // namespace card_geometry

// "σε αναμονή {}" with the number in its shortest form.
std::string queue_waiting_text(double waiting);
Rgb queue_waiting_color(double waiting);
Rgb queue_card_fill(double waiting);
// "  {pos}. {number} {name}  περιμένει {wait}" with "<unknown>" removed from the name.
std::string caller_line(const Json& caller, double age);
CardMemberRow member_row(const Json& member);
// "Σήμερα: {completed} απαντήθηκαν · {abandoned} εγκαταλείφθηκαν".
std::string today_line(const Json& queue);

QueueCard queue_card(const Json& queue, double age);
