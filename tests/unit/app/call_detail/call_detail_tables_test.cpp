// The call window's two tables from GET /call/{id} replies: legs and queue events.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <set>

#include "app/call_detail/call_detail_tables.h"

namespace {

// Flattens a row to its cell texts so that a whole row can be compared at once.
std::vector<std::string> texts(const Row& r) {
  std::vector<std::string> out;
  for (const auto& c : r) out.emplace_back(c.text);
  return out;
}

// Wraps one leg or event in a list under the given key. The other key is left out, so the other
// table comes back without rows.
Json reply_with(const char* key, const Json& element) { return Json{{key, Json::array({element})}}; }

}  // namespace

TEST(CallDetailTables, ShapeOfBothTables) {
  // Empty objects are enough to produce a row, so the shape of both tables can be checked without
  // any values.
  auto [legs, events] = build_call_detail(Json::parse(R"({"legs":[{}], "events":[{}]})"));
  EXPECT_EQ(legs.id, "det_legs");
  EXPECT_EQ(legs.title, "Σκέλη κλήσης (CDR)");
  EXPECT_EQ(legs.headers, (std::vector<std::string>{"Ώρα", "Από", "Προς", "Κανάλι προορισμού", "Αποτέλεσμα",
                                                     "Αναμονή", "Ομιλία", "Γραμμή"}));
  EXPECT_EQ(events.id, "det_ev");
  EXPECT_EQ(events.title, "Γεγονότα τμήματος");
  EXPECT_EQ(events.headers,
            (std::vector<std::string>{"Ώρα", "Τμήμα", "Εσωτερικό", "Γεγονός", "Λεπτομέρειες"}));
  for (const Table* t : {&legs, &events}) {
    EXPECT_EQ(t->first_col_width, 120.0f);
    EXPECT_FALSE(t->totals || t->sort || t->heat || t->call_list);
    ASSERT_EQ(t->rows.size(), 1u);
    // One cell per header keeps the columns aligned, so a new column has to be added to the
    // headers and the rows together.
    EXPECT_EQ(t->rows[0].size(), t->headers.size());
    for (const auto& c : t->rows[0]) EXPECT_FALSE(c.link);
  }
}

TEST(CallDetailTables, RepliesWithoutRows) {
  // Replies that are not objects, and legs or events that are not lists, give tables without rows
  // that keep their headers, instead of an exception.
  for (const char* text : {"null", "[]", "\"x\"", "{}", R"({"legs":{}, "events":"no"})"}) {
    auto [legs, events] = build_call_detail(Json::parse(text));
    EXPECT_TRUE(legs.rows.empty()) << text;
    EXPECT_TRUE(events.rows.empty()) << text;
    EXPECT_EQ(legs.headers.size(), 8u);
  }
}

TEST(CallDetailTables, LegRows) {
  struct Case {
    const char* name;
    const char* leg;
    std::vector<std::string> texts;
    bool bad;
    double wait, talk;
  };
  // The wait is duration minus billsec: 60 - 42 = 18. Shown text and stored value can part: 10 -
  // 25 shows as 0:00 but keeps -15, and 7325 - 3599.5 = 3725.5 rounds to 3726 and shows as
  // 1:02:06. The largest unsigned number is held to the int64 maximum, 9223372036854775807
  // seconds, for display, which gives 2562047788015215:30:07. A duration given as the text "60"
  // counts as 0, while a numeric src is still shown as text.
  const Case cases[] = {
      {"answered, +30 and 0030 numbers trimmed",
       R"({"t":"2025-03-14T09:14:02","src":" +306944123456 ","dst":"00302101234567","dstchannel":"SIP/103-0000a1b2",
           "disposition":"ANSWERED","duration":60,"billsec":42,"trunk":"SIP/cosmote-01"})",
       {"Παρ 14/03 09:14", "6944123456", "2101234567", "SIP/103-0000a1b2", "Απαντήθηκε", "0:18", "0:42",
        "SIP/cosmote-01"},
       false, 18, 42},
      {"each disposition label, red unless answered", R"({"disposition":"NO ANSWER"})",
       {"", "", "", "", "Δεν απαντήθηκε", "0:00", "0:00", ""}, true, 0, 0},
      {"busy", R"({"disposition":"BUSY"})", {"", "", "", "", "Κατειλημμένο", "0:00", "0:00", ""}, true, 0, 0},
      {"failed", R"({"disposition":"FAILED"})", {"", "", "", "", "Απέτυχε", "0:00", "0:00", ""}, true, 0, 0},
      {"congestion", R"({"disposition":"CONGESTION"})", {"", "", "", "", "Συμφόρηση", "0:00", "0:00", ""}, true, 0, 0},
      {"lower-case answered is another disposition", R"({"disposition":"answered"})",
       {"", "", "", "", "Άλλο", "0:00", "0:00", ""}, true, 0, 0},
      {"billsec above duration: the wait shows 0:00 and sorts below", R"({"duration":10,"billsec":25})",
       {"", "", "", "", "Άλλο", "0:00", "0:25", ""}, true, -15, 25},
      {"fractions rounded half away from zero, values unrounded", R"({"duration":97.5,"billsec":0.5})",
       {"", "", "", "", "Άλλο", "1:37", "0:01", ""}, true, 97, 0.5},
      {"an hour and more", R"({"duration":7325,"billsec":3599.5})",
       {"", "", "", "", "Άλλο", "1:02:06", "1:00:00", ""}, true, 3725.5, 3599.5},
      {"signed and unsigned numbers alike", R"({"duration":-4,"billsec":18446744073709551615})",
       {"", "", "", "", "Άλλο", "0:00", "2562047788015215:30:07", ""}, true, -4 - 18446744073709551615.0,
       18446744073709551615.0},
      {"numbers as text, texts as numbers", R"({"duration":"60","billsec":null,"src":101,"trunk":true,"t":"x"})",
       {"x", "101", "", "", "Άλλο", "0:00", "0:00", "true"}, true, 0, 0},
  };
  for (const auto& c : cases) {
    auto [legs, events] = build_call_detail(reply_with("legs", Json::parse(c.leg)));
    ASSERT_EQ(legs.rows.size(), 1u) << c.name;
    const Row& r = legs.rows[0];
    EXPECT_EQ(texts(r), c.texts) << c.name;
    // Column 4 is the outcome, marked bad unless the disposition is exactly ANSWERED; a missing
    // one is bad too.
    EXPECT_EQ(r[4].bad, c.bad) << c.name;
    EXPECT_EQ(r[5].kind, CellKind::Duration);
    EXPECT_EQ(r[6].kind, CellKind::Duration);
    // The cell value keeps the signed, unrounded seconds, so it is checked apart from the text,
    // which is clamped and rounded.
    EXPECT_DOUBLE_EQ(r[5].value, c.wait) << c.name;
    EXPECT_DOUBLE_EQ(r[6].value, c.talk) << c.name;
    EXPECT_EQ(r[0].kind, CellKind::Timestamp);
    // Text columns carry no number in their value, even when the reply held one, as with src 101.
    for (std::size_t i : {1, 2, 3, 4, 7}) {
      EXPECT_EQ(r[i].kind, CellKind::Text);
      EXPECT_EQ(r[i].value, 0.0);
    }
  }
  auto [legs, events] = build_call_detail(reply_with("legs", Json::parse(R"({"t":"2025-03-14T09:14:02"})")));
  // The time names no zone and is counted as UTC: 1741943642 is 09:14:02 UTC on 14 March 2025, the
  // same clock time the row shows.
  EXPECT_EQ(legs.rows[0][0].value, 1741943642.0);
}

TEST(CallDetailTables, EventLabelsAndDetails) {
  struct Case {
    const char* event;
    const char* data;
    const char* label;
    const char* detail;
  };
  // Each code picks its own positions from data: CONNECT reads element 0, ENTERQUEUE and the
  // COMPLETE codes element 1, ABANDON elements 0 and 2. Ring times are divided by 1000 and rounded
  // half away from zero, so 3500 gives 4 and -3500 gives -4. Text with a leading space or too
  // large for a double, such as 1e999, counts as 0. Talk time does not go below 0:00. An unknown
  // code is its own label and shows its data joined by spaces, with null as an empty piece. Codes
  // match exactly, so a trailing space makes an unknown one.
  const Case cases[] = {
      {"ENTERQUEUE", R"(["", "6944123456", "1"])", "Είσοδος στο τμήμα", "καλών 6944123456"},
      {"ENTERQUEUE", R"(["only"])", "Είσοδος στο τμήμα", "καλών "},
      {"CONNECT", R"(["18", "1710407642.57", "3"])", "Απάντηση", "αναμονή 18″"},
      {"CONNECT", R"([7.50])", "Απάντηση", "αναμονή 7.5″"},
      {"ABANDON", R"(["3", "1", "45"])", "Ο καλών έκλεισε", "θέση 3, αναμονή 45″"},
      {"ABANDON", "[]", "Ο καλών έκλεισε", "θέση , αναμονή ″"},
      {"EXITWITHTIMEOUT", R"(["2", "2", "90"])", "Λήξη χρόνου αναμονής", "αναμονή 90″"},
      {"RINGNOANSWER", R"(["3500"])", "Κουδούνισε χωρίς απάντηση", "4 ″"},
      {"RINGNOANSWER", "[15000]", "Κουδούνισε χωρίς απάντηση", "15 ″"},
      {"RINGNOANSWER", R"(["1.5e4"])", "Κουδούνισε χωρίς απάντηση", "15 ″"},
      {"RINGNOANSWER", R"(["-3500"])", "Κουδούνισε χωρίς απάντηση", "-4 ″"},
      {"RINGNOANSWER", R"(["-400"])", "Κουδούνισε χωρίς απάντηση", "0 ″"},
      {"RINGNOANSWER", R"(["ringing"])", "Κουδούνισε χωρίς απάντηση", "0 ″"},
      {"RINGNOANSWER", R"([" 3500"])", "Κουδούνισε χωρίς απάντηση", "0 ″"},
      {"RINGNOANSWER", R"(["1e999"])", "Κουδούνισε χωρίς απάντηση", "0 ″"},
      {"RINGNOANSWER", "[]", "Κουδούνισε χωρίς απάντηση", "0 ″"},
      {"RINGCANCELED", R"(["3200"])", "Κουδούνισμα ακυρώθηκε", ""},
      {"COMPLETEAGENT", "[7, 64, 1]", "Τέλος – έκλεισε ο agent", "ομιλία 1:04"},
      {"COMPLETECALLER", R"(["5", "3725", "1"])", "Τέλος – έκλεισε ο καλών", "ομιλία 1:02:05"},
      {"COMPLETECALLER", R"(["5", "-20"])", "Τέλος – έκλεισε ο καλών", "ομιλία 0:00"},
      {"COMPLETECALLER", R"(["5", "74.5"])", "Τέλος – έκλεισε ο καλών", "ομιλία 1:15"},
      {"COMPLETECALLER", R"(["5"])", "Τέλος – έκλεισε ο καλών", "ομιλία 0:00"},
      {"BLINDTRANSFER", R"(["300", "from-internal"])", "Μεταβίβαση", "300"},
      {"ATTENDEDTRANSFER", R"(["205", "from-internal"])", "Μεταβίβαση", "205"},
      {"DID", R"(["2101234567"])", "DID", "2101234567"},
      {"AGENTDUMP", R"(["a", null, 3, true, {"k":1}])", "AGENTDUMP", "a  3 true {\"k\":1}"},
      {"connect", R"(["18"])", "connect", "18"},
      {"CONNECT ", R"(["18"])", "CONNECT ", "18"},
      {"ENTERQUEUE", R"({"1":"x"})", "Είσοδος στο τμήμα", "καλών "},
      {"", "null", "", ""},
  };
  for (const auto& c : cases) {
    // Going through the whole build, rather than calling describe_queue_event directly, also
    // checks that label and detail land in columns 3 and 4.
    Json event = {{"event", c.event}, {"data", Json::parse(c.data)}};
    auto [legs, events] = build_call_detail(reply_with("events", event));
    ASSERT_EQ(events.rows.size(), 1u);
    EXPECT_EQ(events.rows[0][3].text, c.label) << c.event << " " << c.data;
    EXPECT_EQ(events.rows[0][4].text, c.detail) << c.event << " " << c.data;
  }
}

TEST(CallDetailTables, EventRowsReadTheirKeys) {
  // The queue name holds ## and %s to show that such characters reach the cell unchanged.
  Json event = Json::parse(
      R"({"t":"2025-03-14T09:21:30","queue":"Εξυπηρέτηση ##2 %s","agent":"SIP/205","event":"CONNECT","data":["5"]})");
  auto [legs, events] = build_call_detail(reply_with("events", event));
  EXPECT_EQ(texts(events.rows[0]), (std::vector<std::string>{"Παρ 14/03 09:21", "Εξυπηρέτηση ##2 %s", "SIP/205",
                                                              "Απάντηση", "αναμονή 5″"}));
  EXPECT_EQ(events.rows[0][0].kind, CellKind::Timestamp);
  for (std::size_t i = 1; i < 5; ++i) EXPECT_EQ(events.rows[0][i].kind, CellKind::Text);
}

TEST(CallDetailTables, AgentLosesEveryNone) {
  struct Case {
    const char* in;
    const char* out;
  };
  // The removal passes over the text once: in NNONEONE it takes out the middle NONE, and the new
  // NONE formed by the remaining N and ONE stays. Case matters, so a lower-case none is kept.
  const Case cases[] = {{"NONE", ""},           {"Local/101@from-queueNONE", "Local/101@from-queue"},
                        {"SIP/101", "SIP/101"}, {"NONENONE", ""},
                        {"NNONEONE", "NONE"},   {"none", "none"},
                        {"", ""},               {"NON", "NON"}};
  for (const auto& c : cases) EXPECT_EQ(agent_without_none(c.in), c.out) << c.in;
  // The table has to apply the same removal, not just the helper on its own.
  auto [legs, events] = build_call_detail(reply_with("events", Json{{"agent", "PJSIP/7NONE"}}));
  EXPECT_EQ(events.rows[0][2].text, "PJSIP/7");
}

TEST(CallDetailTables, RowsKeepTheReplyOrder) {
  Json reply = Json::parse(R"({"legs":[{"dst":"1"},{"dst":"2"},{"dst":"3"}],
                               "events":[{"event":"B"},{"event":"A"}]})");
  // Rows are not sorted while building: event B stays ahead of A because the reply lists it first.
  auto [legs, events] = build_call_detail(reply);
  ASSERT_EQ(legs.rows.size(), 3u);
  EXPECT_EQ(legs.rows[0][2].text, "1");
  EXPECT_EQ(legs.rows[2][2].text, "3");
  EXPECT_EQ(events.rows[0][3].text, "B");
  EXPECT_EQ(events.rows[1][3].text, "A");
}

TEST(CallDetailTables, TheDemoCallShowsEveryKindOfRow) {
  std::ifstream in(ORVANTA_SOURCE_DIR "/demo/detail.json");
  // With exceptions turned off, a missing or broken file gives a discarded value, so the trouble
  // surfaces in the checks below and not as a throw here.
  Json reply = Json::parse(in, nullptr, false);
  auto [legs, events] = build_call_detail(reply);
  // Sets keep one copy of each label and outcome, so the count of results below measures variety
  // and not the number of legs.
  std::set<std::string> labels, results;
  for (const auto& r : events.rows) labels.emplace(r[3].text);
  for (const auto& r : legs.rows) results.emplace(r[4].text);
  // The expected labels come from describe_queue_event, so rewording one does not break this
  // check. ATTENDEDTRANSFER is not listed because it shares its label with BLINDTRANSFER and could
  // not be told apart here.
  for (const char* code : {"ENTERQUEUE", "CONNECT", "ABANDON", "EXITWITHTIMEOUT", "RINGNOANSWER", "RINGCANCELED",
                           "COMPLETEAGENT", "COMPLETECALLER", "BLINDTRANSFER", "DID"})
    EXPECT_TRUE(labels.count(describe_queue_event(code, {}).label)) << code;
  EXPECT_GE(legs.rows.size(), 5u);
  EXPECT_GE(results.size(), 4u);
  EXPECT_TRUE(flag(member(reply, "recording"), "available"));
}
