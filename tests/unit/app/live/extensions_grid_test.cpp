// The extensions grid: its filters and columns, the state table and the tiles.
#include <gtest/gtest.h>

#include <limits>

#include "app/live/extensions_grid.h"
#include "test_literals.h"

namespace {

std::vector<std::string> numbers(const std::vector<Tile>& tiles) {
  std::vector<std::string> out;
  for (const auto& t : tiles) out.push_back(t.number);
  return out;
}

// The states differ in case on purpose, "busy" and "Busy", and the last entry is not an object: it
// still becomes a tile, with an empty number.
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
  // The thresholds lie 220 apart: two columns need 432 and three need 652, so 1272 gives five, as
  // a sixth would need 1312. Zero, negative and NaN widths still give one column, and an infinite
  // width gives a finite count.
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
  // The search runs over number and name together, so "101 μα" matches across the space between
  // them. The entry that is not an object has no number, so "10" leaves it out, while an empty
  // search keeps it.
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
  // Do not disturb wins over whatever state is given, even an empty one. States are matched by
  // exact case, so "Busy" is unknown and takes the same grey as "unavailable".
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
  // With the age the call has run 3599.6 + 0.5 = 3600.1 seconds, which rounds to the same hour as
  // before.
  EXPECT_EQ(make_tile(e, 0.5).call_line, "↔ 6945 Πελάτης  1:00:00");

  struct Peer {
    const char* call;
    const char* peer;
  };
  // A name equal to the number is shown once. The dash needs both fields to be absent: an empty
  // number that is present still leaves its separating space before the name. A numeric "peer_num"
  // is shown as its digits.
  const Peer peers[] = {{R"({"peer_num":"210","peer_name":"210"})", "210"},
                        {R"({"peer_num":"210","peer_name":""})", "210"},
                        {R"({})", "–"},
                        {R"({"peer_num":"","peer_name":"Όνομα"})", " Όνομα"},
                        {R"({"peer_num":210,"peer_name":"Α"})", "210 Α"}};
  for (const auto& p : peers) EXPECT_EQ(tile_peer(J(p.call)), p.peer) << p.call;
  // 59.4 rounds down to 0:59, and a call without a peer still gets its line, with the dash.
  EXPECT_EQ(make_tile(J(R"({"ext":"9","calls":[{"secs":59.4}]})"), 0).call_line, "↔ –  0:59");

  Tile idle = make_tile(J(R"({"ext":"102","name":"x","state":"idle","calls":[]})"), 0);
  EXPECT_FALSE(idle.has_calls);
  EXPECT_EQ(idle.call_line, "");
  // The first argument decides whether there is a hover text at all, and the second picks which
  // one.
  EXPECT_EQ(tile_hover(false, true), std::nullopt);
  EXPECT_EQ(tile_hover(true, true), "Κλικ για ενέργειες");
  EXPECT_EQ(tile_hover(true, false), "Σε κλήση");
}
