// A department card: the member state table and its texts.
#include <gtest/gtest.h>

#include "app/live/queue_card.h"
#include "test_literals.h"

// The paused flag is decided first, so a paused member who is busy still shows as paused. After
// that the state must match exactly: "busy" and "inuse" share one row, while "Idle" with a
// capital, an empty text and "invalid" all end in the unavailable row.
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

// Waiting times are the server's seconds plus the snapshot's age, rounded and kept from going
// below zero: 59.4 + 0.2 = 59.6 shows 1:00, and -9 + 0.2 shows 0:00. Numbers lose the +30 prefix,
// and <unknown> is cut wherever it occurs in a name, so the second caller becomes ΑΒ.
TEST(QueueCard, Texts) {
  Json q = J(R"({"queue":"600","name":"Γραμματεία","waiting":2,"completed":55,"abandoned":4,
    "callers":[{"pos":1,"num":"+306971234567","name":"<unknown>","wait":59.4},
               {"pos":2,"num":"210","name":"Α<unknown>Β<unknown>","wait":-9}],
    "members":[{"name":"Μαρία","ext_name":"101","state":"busy","paused":true,"taken":23},
               {"name":"Γιώργος","ext_name":"102","state":"idle","taken":2.5}]})");
  QueueCard c = queue_card(q, 0.2);
  EXPECT_EQ(c.header, "600 - Γραμματεία");
  EXPECT_EQ(c.waiting_text, "σε αναμονή 2");
  // A positive waiting count changes both the text colour and the card's fill. The bare card below
  // shows the resting pair.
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

  // With a numeric queue and almost nothing else, the card must still be complete. The waiting "3"
  // is text and counts as 0, which also selects the resting colours.
  QueueCard bare = queue_card(J(R"({"queue":601,"waiting":"3"})"), 0);
  EXPECT_EQ(bare.header, "601 - ");
  EXPECT_EQ(bare.waiting_text, "σε αναμονή 0");
  EXPECT_EQ(bare.waiting_color, (Rgb{137, 135, 129}));
  EXPECT_EQ(bare.fill, (Rgb{255, 255, 255}));
  EXPECT_TRUE(bare.caller_lines.empty() && bare.members.empty());
  EXPECT_EQ(bare.today_line, "Σήμερα: 0 απαντήθηκαν · 0 εγκαταλείφθηκαν");
  EXPECT_EQ(queue_waiting_text(2.5), "σε αναμονή 2.5");
}
