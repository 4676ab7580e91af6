// libFuzzer target: any JSON text becomes a live snapshot, read by everything the live
// view and the wallboard build from one: the extensions grid with its searches, the
// extension window of every extension, the side panel and department cards, the action
// bodies, the wallboard's summaries, members with their columns, cards with their lines and
// filter texts, and the chime rule.
// Input that is not JSON is skipped.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/live/action_bodies.h"
#include "app/live/extension_window.h"
#include "app/live/extensions_grid.h"
#include "app/live/live.h"
#include "app/live/live_page.h"
#include "app/live/queue_card.h"
#include "app/live/side_panel.h"
#include "app/live/snapshot.h"
#include "app/wallboard/chime_rule.h"
#include "app/wallboard/detail_card.h"
#include "app/wallboard/members.h"
#include "app/wallboard/queue_summary.h"
#include "app/wallboard/wallboard_page.h"

namespace {
std::size_t touched = 0;  // results feed it, so nothing can be optimised away
void touch(const std::string& s) { touched += s.size(); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Json snapshot = Json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
  if (snapshot.is_discarded()) return 0;
  const double ages[] = {0.0, 2.5, -1e9, 1e300};

  for (double age : ages) {
    touch(live_header_line(snapshot, age));
    for (bool only_in_call : {false, true})
      for (const char* search : {"", "1", "Α", "\xCE"})
        for (const Tile& t : grid_tiles(snapshot, only_in_call, search, age)) touch(t.title);
    SidePanel panel = side_panel(snapshot, age);
    for (const auto& c : panel.cards) {
      touch(c.header);
      for (const auto& m : c.members)
        if (c.queue && m.member) touched += live_action_body(pause_action(!m.paused, *c.queue, *m.member)).dump().size();
    }
    for (const Json& q : snap::queues(snapshot)) {
      touch(live_max_wait(q, age) > 0 ? "w" : "");
      touch(queue_card(q, age).today_line);
    }
    for (const auto& s : wallboard_summaries(wallboard_queues(snapshot), {}, age)) {
      touch(card_header_text(s));
      touch(service_level_text(s));
      touch(tile_subtitle(s));
      for (const auto& section : card_sections(s)) touch(section.title);
    }
    double now = wallboard_now(snapshot, age);
    std::vector<MemberRow> rows;
    for (const auto& m : sorted_members(visible_queues(wallboard_queues(snapshot), {"1", ""}))) {
      rows.push_back(member_row(m, now));
      for (const auto& cell : rows.back().cells) touch(cell.text);
    }
    for (float w : member_column_widths(rows, [](std::string_view t) { return static_cast<float>(t.size()); }))
      touched += static_cast<std::size_t>(w);
    for (const auto& s : wallboard_summaries(wallboard_queues(snapshot), {}, age))
      for (float body : {200.0f, 700.0f, 1200.0f})
        for (const auto& line : card_section_lines(card_sections(s), card_cell_width(body), body)) touched += line.size();
  }

  // The extension window of every extension, selected as a click would.
  for (const Json& e : snap::extensions(snapshot)) {
    std::string number = snap::extension::number(e);
    touch(extension_window_title(number, e));
    for (const auto& row : call_rows(e, number, 1.0)) {
      touch(confirm_question(row.hangup));
      touched += live_action_body(transfer_action(row.transfer_channel, "201")).dump().size();
      touched += live_action_body(hangup_action(row.hangup.channel)).dump().size();
    }
    for (const Json& c : snap::extension::calls(e)) touch(transfer_channel(c));
    LiveState l;
    l.selected_extension = number;
    if (selected_extension_object(l, snapshot)) ++touched;
    if (find_extension(snap::extensions(snapshot), number)) ++touched;
  }

  touch(queue_filter_text(wallboard_queues(snapshot), {"1"}));
  for (const Json& q : wallboard_queues(snapshot)) touch(queue_choice_text(q));

  // Twice, as two polls: the second compares with the first. The sound stays off.
  WallboardState wb;
  Config config;
  config.wb_chime = false;
  apply_chime_rule(wb, config, snapshot);
  apply_chime_rule(wb, config, snapshot);
  return touched == SIZE_MAX ? 1 : 0;
}
