// The live view's drawing-free parts: the grid's filters and columns, both state tables,
// the tiles, the department cards, the right panel and the extension window's texts.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include "app/live/extension_window.h"
#include "app/live/extensions_grid.h"
#include "app/live/live.h"
#include "app/live/live_page.h"
#include "app/live/side_panel.h"
#include "app/live/snapshot.h"
#include "test_literals.h"

namespace {

std::vector<std::string> numbers(const std::vector<Tile>& tiles) {
  std::vector<std::string> out;
  for (const auto& t : tiles) out.push_back(t.number);
  return out;
}

Json grid_snapshot() {
  return J(R"({"extensions":[
    {"ext":"101","name":"Μαρία Παπαδοπούλου","state":"inuse"},
    {"ext":"102","name":"γιώργος","state":"idle"},
    {"ext":"103","name":"Ελένη","state":"ringing"},
    {"ext":"104","name":"Νίκος","state":"busy","dnd":true},
    {"ext":"105","name":"Κατερίνα","state":"Busy"},
    {"ext":"106","name":"Σοφία","state":"hold"},
    {"ext":"107","name":"ΟΔΥΣΣΕΑΣ","state":"unavailable"},
    "not an object"]})");
}
}  // namespace

TEST(ExtensionsGrid, Columns) {
  struct Case {
    float width;
    std::size_t columns;
  };
  const Case cases[] = {{227, 1}, {432, 2}, {431.9f, 1}, {0, 1}, {-500, 1}, {1272, 5}, {651.9f, 2}, {652, 3},
                        {std::numeric_limits<float>::quiet_NaN(), 1}, {std::numeric_limits<float>::infinity(), 100000}};
  for (const auto& c : cases) EXPECT_EQ(grid_columns(c.width), c.columns) << c.width;
}

TEST(ExtensionsGrid, Filters) {
  Json s = grid_snapshot();
  struct Case {
    bool only_in_call;
    const char* search;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {false, "", {"101", "102", "103", "104", "105", "106", "107", ""}},
      {true, "", {"101", "103", "104", "106"}},  // "Busy" is not a state in a call
      {false, "ΓΙΏΡΓΟΣ", {"102"}},                // both sides lower-cased, accents kept
      {false, "γιωργος", {}},
      {false, "οδυσσεας", {"107"}},               // the final capital sigma lowers to "ς"
      {false, "οδυσσεασ", {}},
      {false, " ", {"101", "102", "103", "104", "105", "106", "107", ""}},  // the space between number and name
      {false, "10", {"101", "102", "103", "104", "105", "106", "107"}},
      {true, "μαρία", {"101"}},
      {false, "101 μα", {"101"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(numbers(grid_tiles(s, c.only_in_call, c.search, 0)), c.shown) << c.only_in_call << " '" << c.search << "'";
}

TEST(ExtensionsGrid, StateTable) {
  struct Case {
    bool dnd;
    const char* state;
    const char* label;
    Rgb color;
  };
  const Case cases[] = {
      {true, "busy", "Μην ενοχλείτε", {98, 80, 214}},  {true, "", "Μην ενοχλείτε", {98, 80, 214}},
      {false, "idle", "Ελεύθερο", {12, 163, 12}},      {false, "busy", "Σε κλήση", {208, 59, 59}},
      {false, "inuse", "Σε κλήση", {208, 59, 59}},     {false, "hold", "Σε αναμονή", {42, 120, 214}},
      {false, "ringing", "Κουδουνίζει", {235, 104, 52}}, {false, "unavailable", "Εκτός σύνδεσης", {184, 183, 175}},
      {false, "Busy", "Άγνωστο", {184, 183, 175}},     {false, "", "Άγνωστο", {184, 183, 175}},
      {false, "invalid", "Άγνωστο", {184, 183, 175}},
  };
  for (const auto& c : cases) EXPECT_EQ(extension_state(c.dnd, c.state), (ExtensionState{c.label, c.color})) << c.state;
}

TEST(ExtensionsGrid, Tiles) {
  Json e = J(R"({"ext":"101","name":"Μαρία","state":"inuse","calls":[
      {"peer_num":"6945","peer_name":"Πελάτης","secs":3599.6},{"peer_num":"2","secs":1}]})");
  Tile t = make_tile(e, 0);
  EXPECT_EQ(t.title, "101  Μαρία");
  EXPECT_EQ(t.state.label, "Σε κλήση");
  EXPECT_TRUE(t.has_calls);
  EXPECT_EQ(t.call_line, "↔ 6945 Πελάτης  1:00:00") << "only the first call";
  EXPECT_EQ(make_tile(e, 0.5).call_line, "↔ 6945 Πελάτης  1:00:00");

  struct Peer {
    const char* call;
    const char* peer;
  };
  const Peer peers[] = {{R"({"peer_num":"210","peer_name":"210"})", "210"},
                        {R"({"peer_num":"210","peer_name":""})", "210"},
                        {R"({})", "–"},
                        {R"({"peer_num":"","peer_name":"Όνομα"})", " Όνομα"},
                        {R"({"peer_num":210,"peer_name":"Α"})", "210 Α"}};
  for (const auto& p : peers) EXPECT_EQ(tile_peer(J(p.call)), p.peer) << p.call;
  EXPECT_EQ(make_tile(J(R"({"ext":"9","calls":[{"secs":59.4}]})"), 0).call_line, "↔ –  0:59");

  Tile idle = make_tile(J(R"({"ext":"102","name":"x","state":"idle","calls":[]})"), 0);
  EXPECT_FALSE(idle.has_calls);
  EXPECT_EQ(idle.call_line, "");
  EXPECT_EQ(tile_hover(false, true), std::nullopt);
  EXPECT_EQ(tile_hover(true, true), "Κλικ για ενέργειες");
  EXPECT_EQ(tile_hover(true, false), "Σε κλήση");
}

TEST(QueueCard, MemberStateTable) {
  struct Case {
    bool paused;
    const char* state;
    const char* label;
    Rgb color;
  };
  const Case cases[] = {
      {true, "busy", "Σε παύση", {250, 178, 25}},       {true, "", "Σε παύση", {250, 178, 25}},
      {false, "idle", "Διαθέσιμο", {12, 163, 12}},       {false, "busy", "Σε κλήση", {208, 59, 59}},
      {false, "inuse", "Σε κλήση", {208, 59, 59}},       {false, "hold", "Σε αναμονή", {42, 120, 214}},
      {false, "ringing", "Κουδουνίζει", {235, 104, 52}}, {false, "unavailable", "Μη διαθέσιμο", {184, 183, 175}},
      {false, "invalid", "Μη διαθέσιμο", {184, 183, 175}}, {false, "Idle", "Μη διαθέσιμο", {184, 183, 175}},
      {false, "", "Μη διαθέσιμο", {184, 183, 175}},
  };
  for (const auto& c : cases) EXPECT_EQ(card_member_state(c.paused, c.state), (CardMemberState{c.label, c.color})) << c.state;
  EXPECT_FALSE(member_row(J(R"({"paused":"true","state":"busy"})")).paused) << "the text true is no flag";
}

TEST(QueueCard, Texts) {
  Json q = J(R"({"queue":"600","name":"Γραμματεία","waiting":2,"completed":55,"abandoned":4,
    "callers":[{"pos":1,"num":"+306971234567","name":"<unknown>","wait":59.4},
               {"pos":2,"num":"210","name":"Α<unknown>Β<unknown>","wait":-9}],
    "members":[{"name":"Μαρία","ext_name":"101","state":"busy","paused":true,"taken":23},
               {"name":"Γιώργος","ext_name":"102","state":"idle","taken":2.5}]})");
  QueueCard c = queue_card(q, 0.2);
  EXPECT_EQ(c.header, "600 - Γραμματεία");
  EXPECT_EQ(c.waiting_text, "σε αναμονή 2");
  EXPECT_EQ(c.waiting_color, (Rgb{179, 58, 15}));
  EXPECT_EQ(c.fill, (Rgb{253, 240, 233}));
  EXPECT_EQ(c.caller_lines, (std::vector<std::string>{"  1. 6971234567   περιμένει 1:00", "  2. 210 ΑΒ  περιμένει 0:00"}));
  ASSERT_EQ(c.members.size(), 2u);
  EXPECT_EQ(c.members[0].name_line, "Μαρία 101");
  EXPECT_EQ(c.members[0].state_line, "Σε παύση · 23 κλήσεις");
  EXPECT_EQ(c.members[0].state.color, (Rgb{250, 178, 25}));
  EXPECT_TRUE(c.members[0].paused);
  EXPECT_EQ(c.members[1].state_line, "Διαθέσιμο · 2.5 κλήσεις");
  EXPECT_EQ(c.today_line, "Σήμερα: 55 απαντήθηκαν · 4 εγκαταλείφθηκαν");

  QueueCard bare = queue_card(J(R"({"queue":601,"waiting":"3"})"), 0);
  EXPECT_EQ(bare.header, "601 - ");
  EXPECT_EQ(bare.waiting_text, "σε αναμονή 0");
  EXPECT_EQ(bare.waiting_color, (Rgb{137, 135, 129}));
  EXPECT_EQ(bare.fill, (Rgb{255, 255, 255}));
  EXPECT_TRUE(bare.caller_lines.empty() && bare.members.empty());
  EXPECT_EQ(bare.today_line, "Σήμερα: 0 απαντήθηκαν · 0 εγκαταλείφθηκαν");
  EXPECT_EQ(queue_waiting_text(2.5), "σε αναμονή 2.5");
}

TEST(SidePanel, RingGroupsOnlyOnAnExchangeWithThem) {
  Json rg_calls = J(R"([{"group":"701","group_name":"Αποθήκη","rung":[101,102],"caller":"+302310998877",
                        "caller_name":"<unknown>","secs":65}])");
  struct Case {
    const char* ring_groups;
    bool shown;
  };
  const Case cases[] = {{"null", false}, {"[]", false}, {"{\"a\":1}", false}, {"\"x\"", false}, {"[{}]", true}};
  for (const auto& c : cases) {
    Json s = J(R"({})");
    s["ring_groups"] = J(c.ring_groups);
    s["rg_calls"] = rg_calls;
    SidePanel p = side_panel(s, 1.6);
    EXPECT_EQ(p.ring_section, c.shown) << c.ring_groups;
    EXPECT_EQ(p.rg_rows.size(), c.shown ? 1u : 0u);
  }
  RingGroupRow r = ring_group_row(rg_calls[0], 1.6);
  EXPECT_EQ(r.title, "701 - Αποθήκη");
  EXPECT_EQ(r.line, "2310998877 <unknown>  ·  κουδουνίζει σε 101, 102  ·  1:07") << "this row keeps <unknown>";
  EXPECT_EQ(ring_group_row(J(R"({"group_name":"Αποθήκη","secs":5})"), 0).title, "?");
  EXPECT_EQ(ring_group_row(J(R"({"group_name":"Αποθήκη","secs":5})"), 0).line, "   ·  κουδουνίζει σε   ·  0:05");
  EXPECT_TRUE(side_panel(J(R"({"ring_groups":[1]})"), 0).rg_rows.empty()) << "the heading and the empty text only";
}

TEST(SidePanel, Conferences) {
  ConferenceBlock b = conference_block(J(R"({"name":"8000","parties":[
      {"num":"+306944556677","name":"Λ. Κ.","muted":true},{"num":121,"name":"Αίθουσα"},{"muted":"true"}]})"));
  EXPECT_EQ(b.title, "8000 (3 συμμετέχοντες)");
  EXPECT_EQ(b.parties, (std::vector<std::string>{"  6944556677 Λ. Κ. (σίγαση)", "  121 Αίθουσα", "   "}));
  ConferenceBlock none = conference_block(J(R"({"name":"Κενή"})"));
  EXPECT_EQ(none.title, "Κενή (0 συμμετέχοντες)");
  EXPECT_TRUE(none.parties.empty());
  SidePanel p = side_panel(J("[]"), 0);
  EXPECT_FALSE(p.ring_section);
  EXPECT_TRUE(p.cards.empty() && p.conferences.empty());
}

TEST(ExtensionWindow, TextsAndRules) {
  Json e = J(R"({"ext":"101","name":"Μαρία","calls":[
      {"peer_num":"6945","peer_name":" Πελάτης ","secs":65,"state":"Up","channel":"PJSIP/101-1","peer_channel":"PJSIP/t-2"},
      {"peer_num":"210","secs":3600,"state":"Hold","channel":"PJSIP/101-3"}]})");
  EXPECT_EQ(extension_window_title("101", e), "Εσωτερικό 101 Μαρία");
  auto rows = call_rows(e, "101", 1.6);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].line, "↔ 6945  Πελάτης   1:07   (Up)");
  EXPECT_EQ(rows[0].hangup, (PendingHangup{"PJSIP/101-1", "Κλείσιμο της κλήσης του 101 με 6945  Πελάτης"}));
  EXPECT_EQ(rows[0].transfer_channel, "PJSIP/t-2");
  EXPECT_EQ(rows[1].line, "↔ 210   1:00:02   (Hold)") << "only the number when the name is empty";
  EXPECT_EQ(rows[1].transfer_channel, "PJSIP/101-3");
  EXPECT_TRUE(call_rows(J(R"({"ext":"101"})"), "101", 0).empty());
  EXPECT_EQ(confirm_question(rows[0].hangup), "Κλείσιμο της κλήσης του 101 με 6945  Πελάτης;");

  EXPECT_EQ(spy_row_label(" 102 "), "Από το εσωτερικό μου (102):");
  EXPECT_EQ(spy_row_label("  "), "Από το εσωτερικό μου (ορίστε το πάνω):");
  EXPECT_TRUE(spy_enabled("102"));
  EXPECT_FALSE(spy_enabled(" \t "));
  EXPECT_TRUE(transfer_enabled(" 2 "));
  EXPECT_FALSE(transfer_enabled("   "));
  EXPECT_EQ(kSpyModes[0].mode, "listen");
  EXPECT_EQ(kSpyModes[1].hover, "Σας ακούει μόνο το εσωτερικό");
  EXPECT_EQ(kSpyModes[2].button, "Συμμετοχή");
}

TEST(ExtensionWindow, TheSelectionFollowsTheSnapshot) {
  LiveState l;
  Json s = J(R"({"extensions":[{"ext":"101"},{"ext":"104","name":"a"},{"ext":"104","name":"b"}]})");
  l.selected_extension = "104";
  l.pending_hangup = PendingHangup{"PJSIP/104-1", "q"};
  const Json* e = selected_extension_object(l, s);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ((*e)["name"], "a") << "the first match";
  EXPECT_TRUE(l.pending_hangup);
  // Gone from the snapshot: the window and its confirmation close together.
  EXPECT_EQ(selected_extension_object(l, J(R"({"extensions":[{"ext":"1040"}]})")), nullptr);
  EXPECT_FALSE(l.selected_extension);
  EXPECT_FALSE(l.pending_hangup);
  l.selected_extension = "101";
  EXPECT_EQ(selected_extension_object(l, J("null")), nullptr);
  EXPECT_FALSE(l.selected_extension);
  Json numbered = J(R"([{"ext":101}])");
  EXPECT_EQ(find_extension(numbered, "101"), &numbered[0]) << "the JSON text of a number";
}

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
  auto tiles = grid_tiles(s, false, "%S", 0);
  ASSERT_EQ(tiles.size(), 1u);
  EXPECT_EQ(tiles[0].title, "1##0  a###b %s %n");
  EXPECT_EQ(tiles[0].call_line, "↔ %d ##  0:00");
  SidePanel p = side_panel(s, 0);
  EXPECT_EQ(p.cards[0].header, "6## - %s");
  EXPECT_EQ(p.cards[0].members[0].name_line, "### %n");
  EXPECT_EQ(p.cards[0].caller_lines[0], "  1. %x ##  περιμένει 0:00");
  EXPECT_EQ(p.conferences[0].title, "%s## (1 συμμετέχοντες)");
  EXPECT_EQ(p.conferences[0].parties[0], "  ### %%");
  EXPECT_EQ(extension_window_title("1##0", s["extensions"][0]), "Εσωτερικό 1##0 a###b %s %n");
}

TEST(LiveDemo, TheDemoExchangeShowsEveryState) {
  std::ifstream in(ORVANTA_SOURCE_DIR "/demo/live.json");
  std::stringstream buf;
  buf << in.rdbuf();
  Json s = parse_json_or_null(buf.str());
  ASSERT_TRUE(s.is_object());
  std::set<std::string> states;
  for (const auto& t : grid_tiles(s, false, "", 0)) states.insert(std::string(t.state.label));
  EXPECT_EQ(states, (std::set<std::string>{"Μην ενοχλείτε", "Ελεύθερο", "Σε κλήση", "Σε αναμονή", "Κουδουνίζει",
                                           "Εκτός σύνδεσης", "Άγνωστο"}));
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
  for (const char* key : {"active_calls", "node", "ts", "extensions", "queues", "rg_calls", "ring_groups", "conferences"})
    EXPECT_TRUE(s.contains(key)) << key;
}
