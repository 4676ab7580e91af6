// The right panel: ring groups only where the exchange has them, and the conferences.
#include <gtest/gtest.h>

#include "app/live/side_panel.h"
#include "test_literals.h"

// The section depends on ring_groups alone. The same ringing call is present in every case, yet
// its row appears only when ring_groups is a non-empty array.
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
  // The snapshot's age is added to the ringing time before rounding: 65 + 1.6 = 66.6, which shows
  // as 1:07.
  RingGroupRow r = ring_group_row(rg_calls[0], 1.6);
  EXPECT_EQ(r.title, "701 - Αποθήκη");
  EXPECT_EQ(r.line, "2310998877 <unknown>  ·  κουδουνίζει σε 101, 102  ·  1:07") << "this row keeps <unknown>";
  // Without a group number the title is a bare "?", even though the group's name is known.
  EXPECT_EQ(ring_group_row(J(R"({"group_name":"Αποθήκη","secs":5})"), 0).title, "?");
  EXPECT_EQ(ring_group_row(J(R"({"group_name":"Αποθήκη","secs":5})"), 0).line, "   ·  κουδουνίζει σε   ·  0:05");
  EXPECT_TRUE(side_panel(J(R"({"ring_groups":[1]})"), 0).rg_rows.empty()) << "the heading and the empty text only";
}

// Every party takes a line and counts in the title, even the third one, which has neither number
// nor name and leaves just the three spaces of its layout. That party's muted is the text "true",
// so no mute mark is added.
TEST(SidePanel, Conferences) {
  ConferenceBlock b = conference_block(J(R"({"name":"8000","parties":[
      {"num":"+306944556677","name":"Λ. Κ.","muted":true},{"num":121,"name":"Αίθουσα"},{"muted":"true"}]})"));
  EXPECT_EQ(b.title, "8000 (3 συμμετέχοντες)");
  EXPECT_EQ(b.parties, (std::vector<std::string>{"  6944556677 Λ. Κ. (σίγαση)", "  121 Αίθουσα", "   "}));
  ConferenceBlock none = conference_block(J(R"({"name":"Κενή"})"));
  EXPECT_EQ(none.title, "Κενή (0 συμμετέχοντες)");
  EXPECT_TRUE(none.parties.empty());
  // A snapshot that is an array and no object must give an empty panel.
  SidePanel p = side_panel(J("[]"), 0);
  EXPECT_FALSE(p.ring_section);
  EXPECT_TRUE(p.cards.empty() && p.conferences.empty());
}
