// The live page as a whole: its header line, server text kept as text across its parts,
// and the demo exchange showing every state.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "app/live/extension_window.h"
#include "app/live/extensions_grid.h"
#include "app/live/live_page.h"
#include "app/live/side_panel.h"
#include "app/live/snapshot.h"
#include "test_literals.h"

TEST(LivePage, HeaderLine) {
  EXPECT_EQ(live_header_line(Json(), 0.4), "0 ενεργές κλήσεις · κόμβος  · ενημέρωση πριν 0″");
  EXPECT_EQ(live_header_line(J(R"({"active_calls":3.5,"node":"pbx"})"), 7.6), "3.5 ενεργές κλήσεις · κόμβος pbx · ενημέρωση πριν 8″");
  EXPECT_EQ(live_header_line(J(R"({"active_calls":12345,"node":7})"), 0), "12345 ενεργές κλήσεις · κόμβος 7 · ενημέρωση πριν 0″");
}

TEST(LiveText, ServerTextStaysText) {
  // Names that look like widget ids or format strings reach the drawing unchanged.
  Json s = J(R"({"extensions":[{"ext":"1##0","name":"a###b %s %n","state":"idle","calls":[{"peer_num":"%d","peer_name":"##"}]}],
    "queues":[{"queue":"6##","name":"%s","members":[{"name":"###","ext_name":"%n"}],
               "callers":[{"pos":1,"num":"%x","name":"##<unknown>"}]}],
    "conferences":[{"name":"%s##","parties":[{"num":"###","name":"%%"}]}]})");
  // The "%S" passed here must not drop the tile, although its name holds that text only in lower
  // case.
  auto tiles = grid_tiles(s, false, "%S", 0);
  ASSERT_EQ(tiles.size(), 1u);
  EXPECT_EQ(tiles[0].title, "1##0  a###b %s %n");
  EXPECT_EQ(tiles[0].call_line, "↔ %d ##  0:00");
  SidePanel p = side_panel(s, 0);
  EXPECT_EQ(p.cards[0].header, "6## - %s");
  EXPECT_EQ(p.cards[0].members[0].name_line, "### %n");
  // Only the <unknown> part of the caller's name is removed, and the ## before it stays. The
  // caller has no wait field, so the time starts at 0:00.
  EXPECT_EQ(p.cards[0].caller_lines[0], "  1. %x ##  περιμένει 0:00");
  EXPECT_EQ(p.conferences[0].title, "%s## (1 συμμετέχοντες)");
  EXPECT_EQ(p.conferences[0].parties[0], "  ### %%");
  EXPECT_EQ(extension_window_title("1##0", s["extensions"][0]), "Εσωτερικό 1##0 a###b %s %n");
}

// A demo file that cannot be opened leaves the buffer empty, and the ASSERT then stops the test
// before the lookups below run on something that is no object.
TEST(LiveDemo, TheDemoExchangeShowsEveryState) {
  std::ifstream in(ORVANTA_SOURCE_DIR "/demo/live.json");
  std::stringstream buf;
  buf << in.rdbuf();
  Json s = parse_json_or_null(buf.str());
  ASSERT_TRUE(s.is_object());
  // Comparing sets works both ways: each label must occur at least once in the demo, and a label
  // outside the list fails too. A new tile state therefore needs an entry in the demo file and one
  // here.
  std::set<std::string> states;
  for (const auto& t : grid_tiles(s, false, "", 0)) states.insert(std::string(t.state.label));
  EXPECT_EQ(states, (std::set<std::string>{"Μην ενοχλείτε", "Ελεύθερο", "Σε κλήση", "Σε αναμονή", "Κουδουνίζει",
                                           "Εκτός σύνδεσης", "Άγνωστο"}));
  // Member states are gathered over all the cards, since no single department has to show every
  // one. One card with a waiting caller is enough for the flag.
  std::set<std::string> member_states;
  bool waiting = false;
  for (const auto& c : side_panel(s, 0).cards) {
    waiting = waiting || c.waiting > 0;
    for (const auto& m : c.members) member_states.insert(std::string(m.state.label));
  }
  EXPECT_TRUE(waiting);
  EXPECT_EQ(member_states, (std::set<std::string>{"Σε παύση", "Διαθέσιμο", "Σε κλήση", "Σε αναμονή", "Κουδουνίζει",
                                                  "Μη διαθέσιμο"}));
  EXPECT_TRUE(snap::has_ring_groups(s));
  EXPECT_FALSE(snap::rg_calls(s).empty());
  EXPECT_FALSE(snap::conferences(s).empty());
  // The readers turn an absent key into 0 or an empty list, so a key lost from the demo file could
  // pass unnoticed above. Presence is therefore checked on the JSON itself.
  for (const char* key : {"active_calls", "node", "ts", "extensions", "queues", "rg_calls", "ring_groups", "conferences"})
    EXPECT_TRUE(s.contains(key)) << key;
}
