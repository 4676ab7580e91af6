// The live snapshot's readers and the call action bodies.
#include <gtest/gtest.h>

#include "app/live/action_bodies.h"
#include "app/live/snapshot.h"
#include "test_literals.h"

namespace {
}  // namespace

// Four kinds of bad input go through the readers: null, an array, a bare string, and an object
// whose fields have the wrong types. In the last one a count sent as text, extensions sent as an
// object and queues sent as a number must all read like absent fields. The expected result is the
// reader's own empty value, 0, "" or an empty list, and no exception.
TEST(LiveSnapshot, EmptyOrStrangeSnapshotsReadAsNothing) {
  for (const Json& s : {Json(), J("[1,2]"), J("\"text\""), J(R"({"active_calls":"3","extensions":{},"queues":7})")}) {
    EXPECT_EQ(snap::active_calls(s), 0) << s.dump();
    EXPECT_EQ(snap::node(s), "");
    EXPECT_EQ(snap::ts(s), 0);
    EXPECT_TRUE(snap::extensions(s).empty());
    EXPECT_TRUE(snap::queues(s).empty());
    EXPECT_TRUE(snap::rg_calls(s).empty());
    EXPECT_TRUE(snap::conferences(s).empty());
    EXPECT_FALSE(snap::has_ring_groups(s));
  }
}

// Scalars follow one rule per kind: a count must be a JSON number, a flag must be JSON true, and a
// text field also accepts a number. Lists are taken from arrays.
TEST(LiveSnapshot, NumbersTextsAndFlagsAsTheDisplaysReadThem) {
  // Numbers arrive unsigned, signed or floating; a number sent as text reads 0.
  for (const char* n : {"12", "-3", "2.5", "1e2"}) EXPECT_EQ(snap::active_calls(J((std::string(R"({"active_calls":)") + n + "}").c_str())),
                                                       Json::parse(n).get<double>());
  // Each field here tests one mismatch: ext is a number where text is read, name is null, dnd is
  // the word "true" and secs is a quoted number.
  Json e = J(R"({"ext":104,"name":null,"state":"idle","dnd":"true","calls":[{"secs":"9","channel":"SIP/1"}]})");
  EXPECT_EQ(snap::extension::number(e), "104") << "a text key holding a number reads as its JSON text";
  EXPECT_EQ(snap::extension::name(e), "");
  EXPECT_FALSE(snap::extension::dnd(e)) << "only JSON true is a flag";
  ASSERT_EQ(snap::extension::calls(e).size(), 1u);
  // The text "9" is not parsed into a number, so the call's time counts from 0.
  EXPECT_EQ(snap::call::secs(snap::extension::calls(e)[0]), 0);
  // A missing peer_channel reads as "" even though this call has a channel. The fallback from one
  // to the other belongs to transfer_channel, tested below, and not to this reader.
  EXPECT_EQ(snap::call::peer_channel(snap::extension::calls(e)[0]), "");

  Json q = J(R"({"queue":600,"waiting":2,"today":{"sl_secs":0,"ans":5},"members":[{"interface":"PJSIP/101",
              "membership":"dynamic","paused":true,"today":{"talk":61.5}}]})");
  // The queue has two readers on purpose: number() gives text for display, value() keeps the JSON
  // type. A request body built from the text would send "600" where the exchange had sent 600.
  EXPECT_EQ(snap::queue::number(q), "600");
  EXPECT_EQ(snap::queue::value(q), Json(600)) << "kept as sent for request bodies";
  EXPECT_EQ(snap::queue_today::sl_secs(snap::queue::today(q)), 20) << "0 is no threshold";
  EXPECT_EQ(snap::queue_today::sl_secs(J(R"({"sl_secs":30})")), 30);
  // The default of 20 covers a threshold sent as text as well as the 0 above, while the number 30
  // is used as it is.
  EXPECT_EQ(snap::queue_today::sl_secs(J(R"({"sl_secs":"30"})")), 20);
  EXPECT_EQ(snap::queue_today::ans(snap::queue::today(q)), 5);
  const Json& m = snap::queue::members(q)[0];
  EXPECT_TRUE(snap::member_of::dynamic(m));
  EXPECT_TRUE(snap::member_of::paused(m));
  EXPECT_EQ(snap::member_of::today_talk(m), 61.5);
  EXPECT_EQ(snap::member_of::today_rna(m), 0);
  // A missing interface stays JSON null and does not become "", which agrees with the pause body
  // that carries null for missing values.
  EXPECT_TRUE(snap::member_of::interface_value(J("{}")).is_null());

  Json rg = J(R"({"rung":[101,"102",null,true]})");
  // Every entry keeps its place in the list: 101 and "102" become texts, null becomes an empty
  // text and true becomes "true". Dropping the null would shift the entries after it.
  EXPECT_EQ(snap::rg_call::rung(rg), (std::vector<std::string>{"101", "102", "", "true"}));
  EXPECT_TRUE(snap::rg_call::rung(J(R"({"rung":"101"})")).empty());
  EXPECT_TRUE(snap::has_ring_groups(J(R"({"ring_groups":[{}]})")));
  EXPECT_FALSE(snap::has_ring_groups(J(R"({"ring_groups":[]})")));
  // What counts is a non-empty array. Its elements are not examined, so [{}] is enough, while an
  // object with a key in it is not.
  EXPECT_FALSE(snap::has_ring_groups(J(R"({"ring_groups":{"a":1}})")));
}

// Counts are doubles but must look like plain numbers: whole values carry no decimal point and
// fractions carry no trailing zeros.
TEST(LiveSnapshot, NumbersInTheirShortestForm) {
  struct Case {
    double v;
    const char* text;
  };
  // The edge cases are -0.0, which must lose its sign, 0.1, which must not show its binary
  // rounding error, and 1e20, which must be written out in full digits with no exponent.
  const Case cases[] = {{3, "3"},     {3.5, "3.5"},         {12, "12"},  {1234567, "1234567"}, {2.5, "2.5"},
                        {-0.0, "0"},  {-4, "-4"},            {0.1, "0.1"}, {1e20, "100000000000000000000"},
                        {0.125, "0.125"}};
  for (const auto& c : cases) EXPECT_EQ(snap::number_text(c.v), c.text) << c.v;
}

// Whole dumps are compared, so a changed type, an added key or an untrimmed space fails the test.
// The keys appear in alphabetical order, and a new field has to be put at its sorted place in the
// expected text.
TEST(LiveActionBodies, ByteForByte) {
  // These three calls trace the choice made by transfer_channel. A filled peer_channel wins and
  // gives PJSIP/trunk-2, an empty one falls back to PJSIP/101-1, and a single space counts as
  // filled and is sent as it is.
  Json call = J(R"({"channel":"PJSIP/101-1","peer_channel":"PJSIP/trunk-2"})");
  Json no_peer = J(R"({"channel":"PJSIP/101-1","peer_channel":""})");
  Json space_peer = J(R"({"channel":"PJSIP/101-1","peer_channel":" "})");
  // Text and number twins of the same values show that pause_action copies the JSON type through
  // and does not turn it into text.
  Json queue_text = J(R"({"queue":"600"})"), queue_number = J(R"({"queue":600})");
  Json member_text = J(R"({"interface":"PJSIP/101"})"), member_number = J(R"({"interface":7})");
  struct Case {
    const char* name;
    Json body;
    const char* dumped;
  };
  // Extensions typed by the user are trimmed, " 102 " to "102" and " 205\t" to "205". The first
  // argument of pause_action is the member's present state, so false asks for "pause" and true for
  // "unpause".
  const Case cases[] = {
      {"hangup", live_action_body(hangup_action("PJSIP/101-1")), R"({"action":"hangup","channel":"PJSIP/101-1"})"},
      {"listen", live_action_body(spy_action(" 102 ", "101", "listen")), R"({"action":"spy","me":"102","mode":"listen","target":"101"})"},
      {"whisper", live_action_body(spy_action("102", "101", "whisper")), R"({"action":"spy","me":"102","mode":"whisper","target":"101"})"},
      {"barge", live_action_body(spy_action("102", "1##0", "barge")), R"({"action":"spy","me":"102","mode":"barge","target":"1##0"})"},
      {"transfer", live_action_body(transfer_action(transfer_channel(call), " 205\t")),
       R"({"action":"transfer","channel":"PJSIP/trunk-2","to":"205"})"},
      {"transfer, no peer", live_action_body(transfer_action(transfer_channel(no_peer), "205")),
       R"({"action":"transfer","channel":"PJSIP/101-1","to":"205"})"},
      {"transfer, peer of a space", live_action_body(transfer_action(transfer_channel(space_peer), "205")),
       R"({"action":"transfer","channel":" ","to":"205"})"},
      {"transfer, nothing", live_action_body(transfer_action(transfer_channel(J("{}")), "205")),
       R"({"action":"transfer","channel":"","to":"205"})"},
      {"pause", live_action_body(pause_action(false, queue_text, member_text)),
       R"({"action":"pause","interface":"PJSIP/101","queue":"600"})"},
      {"unpause, numbers stay numbers", live_action_body(pause_action(true, queue_number, member_number)),
       R"({"action":"unpause","interface":7,"queue":600})"},
      {"pause, missing values are null", live_action_body(pause_action(false, J("{}"), J("{}"))),
       R"({"action":"pause","interface":null,"queue":null})"},
      {"pause, a path in a value is only text", live_action_body(pause_action(false, J(R"({"queue":"../../admin"})"), J(R"({"interface":{"a":[1]}})"))),
       R"({"action":"pause","interface":{"a":[1]},"queue":"../../admin"})"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.body.dump(), c.dumped) << c.name;
}
