// The live view's right panel without drawing: the ring-group calls (only on an exchange
// with ring groups), the department cards and the conferences with their parties.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "app/live/queue_card.h"
#include "base/json_read.h"

namespace side_panel_text {
inline constexpr std::string_view ring_groups = "Ομάδες κλήσης";
inline constexpr std::string_view no_rg_call = "Καμία κλήση σε ομάδα αυτή τη στιγμή";
inline constexpr std::string_view departments = "Τμήματα";
inline constexpr std::string_view conferences = "Διασκέψεις";
inline constexpr std::string_view no_conference = "Καμία ενεργή διάσκεψη";
}  // namespace side_panel_text

namespace side_panel_geometry {
inline constexpr float width = 390;
inline constexpr float heading_size = 15, title_size = 13;
inline constexpr float section_space = 8;
inline constexpr float rg_margin_x = 8, rg_margin_y = 6, rg_rounding = 6;
}  // namespace side_panel_geometry

struct RingGroupRow {
  std::string title;  // "{group} - {group_name}", or "?" without a group
  std::string line;   // "{caller} {caller_name}  ·  κουδουνίζει σε {rung}  ·  {time}"
};
RingGroupRow ring_group_row(const Json& rg_call, double age);

struct ConferenceBlock {
  std::string title;                // "{name} ({n} συμμετέχοντες)"
  std::vector<std::string> parties; // "  {num} {name}{ (σίγαση)}"
};
ConferenceBlock conference_block(const Json& conference);

struct SidePanel {
  bool ring_section = false;  // "ring_groups" holds at least one element
  std::vector<RingGroupRow> rg_rows;
  std::vector<QueueCard> cards;
  std::vector<ConferenceBlock> conferences;
};
SidePanel side_panel(const Json& snapshot, double age);
