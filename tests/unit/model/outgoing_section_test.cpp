/*
 * Checks the outgoing calls part of a report: the row of figure cards, and the section that
 * appends its blocks to a list the caller owns. The section looks at the call count in "outgoing"
 * first and adds nothing unless it is a positive number. Otherwise it adds four blocks, and a
 * fifth, the hourly chart, when hourly data is present. Block contents are compared as dumped
 * text, which shows each cell's kind, text and sort value together.
 */
#include <gtest/gtest.h>

#include "compact_reply.h"

#include "block_dump.h"
#include "model/outgoing_section.h"
#include "test_literals.h"

namespace {
}  // namespace

TEST(OutgoingKpis, ScopeTextByExactValue) {
  struct Case {
    const char* scope;
    const char* text;
  };
  // Each scope is a piece of raw JSON spliced into the reply, so strings carry their own quotes
  // while 3 and null stay non-strings. Whatever is not an exact match gets the general text.
  const Case cases[] = {{R"("all")", "όλα τα εσωτερικά"},
                        {R"("members")", "μέλη των ομάδων"},
                        {R"("selected")", "επιλεγμένα εσωτερικά"},
                        {R"("ALL")", "εσωτερικά της αναφοράς"},
                        {R"(" all")", "εσωτερικά της αναφοράς"},
                        {"3", "εσωτερικά της αναφοράς"},
                        {"null", "εσωτερικά της αναφοράς"}};
  for (const auto& c : cases) {
    Json reply = parse((std::string(R"({"outgoing": {"n": 1, "scope": )") + c.scope + "}}").c_str());
    EXPECT_EQ(outgoing_kpis(compact(reply)).cards[0].sub, c.text) << c.scope;
  }
}

TEST(OutgoingKpis, UnansweredIsTheDifference) {
  // Unanswered is 10 - 7 = 3, and 3 / 10 gives 30,0%. Halves round up: 59.5 seconds shows as 1:00
  // and 416.5 as 417 seconds, 6:57.
  KpisBlock b = outgoing_kpis(compact(parse(R"({"outgoing": {"n": 10, "ans": 7, "at": 59.5, "mt": 3600, "tt": 416.5}})")));
  ASSERT_EQ(b.cards.size(), 5u);
  EXPECT_EQ(b.cards[2].label, "Δεν απαντήθηκαν");
  EXPECT_EQ(b.cards[2].value, "3");
  EXPECT_EQ(b.cards[2].sub, "30,0%");
  EXPECT_EQ(b.cards[1].sub, "70,0%");
  EXPECT_EQ(b.cards[3].value, "1:00");
  EXPECT_EQ(b.cards[3].sub, "μέγιστη 1:00:00");
  EXPECT_EQ(b.cards[4].value, "6:57");
  // With no calls there is no base for a percentage, so a dash stands in place of a number.
  EXPECT_EQ(outgoing_kpis(compact(Json())).cards[2].sub, "–");
}

TEST(OutgoingSection, NothingWithoutOutgoingCalls) {
  // Daily and hourly rows do not bring the section back when the total is missing or zero, and a
  // count given as the text "5" is not taken as a number.
  const char* replies[] = {
      R"({"daily": [{"date": "2026-12-14", "out_n": 4, "out_ans": 2}], "hourly": [{"hour": 9, "out_n": 4}]})",
      R"({"outgoing": {"n": 0, "ans": 0}, "daily": [{"out_n": 4}]})",
      R"({"outgoing": {"n": "5"}})",
      R"({"outgoing": {"n": -1}})",
  };
  for (const char* r : replies) {
    std::vector<ViewBlock> blocks;
    // A block put in beforehand shows that the section leaves the list as it found it, neither
    // clearing it nor adding to it.
    blocks.push_back(NoteBlock{"before"});
    outgoing_section(compact(parse(r)), blocks);
    EXPECT_EQ(blocks.size(), 1u) << r;
  }
}

TEST(OutgoingSection, FourBlocksWithoutHoursFiveWithThem) {
  // The day has no counts, so its row reads zero and its percentage holds -1 for "no base". The
  // totals row comes from "outgoing", not from adding up the days: 3 calls, 1 answered, 33,3%.
  Json reply = parse(R"({"outgoing": {"n": 3, "ans": 1}, "daily": [{"date": "2026-12-14"}]})");
  std::vector<ViewBlock> blocks;
  outgoing_section(compact(reply), blocks);
  ASSERT_EQ(blocks.size(), 4u);
  EXPECT_EQ(dump_blocks({blocks[2], blocks[3]}),
            "chart out_daily \"Εξερχόμενες ανά ημέρα\"\n"
            "  labels \"Δευ 14/12\"\n"
            "  answered 0\n"
            "  unanswered 0\n"
            "table out_daily_t \"Εξερχόμενες ανά ημέρα\" width=190\n"
            "  headers \"Ημέρα\" \"Κλήσεις\" \"Απαντήθηκαν\" \"% απάντ.\" \"Μέση διάρκ.\" \"Συν. ομιλίας\"\n"
            "  row \"Δευτέρα 14/12/2026\" | count:\"0\"=0 | count:\"0\"=0 | pct:\"–\"=-1 | dur:\"0:00\"=0 | "
            "dur:\"0:00\"=0\n"
            "  totals \"Σύνολο\" | count:\"3\"=3 | count:\"1\"=1 | pct:\"33,3%\"=0.3333333333 | dur:\"0:00\"=0 | "
            "dur:\"0:00\"=0\n");

  // Hours without calls are cut at the ends but kept in between: 9 goes, 11 stays as a zero.
  // Unanswered is again the difference, so hour 12 has 2 - 2 = 0.
  reply["hourly"] = parse(R"([{"hour": 9}, {"hour": 10, "out_n": 1}, {"hour": 11}, {"hour": 12, "out_n": 2, "out_ans": 2}])");
  blocks.clear();
  outgoing_section(compact(reply), blocks);
  ASSERT_EQ(blocks.size(), 5u);
  EXPECT_EQ(dump_blocks({blocks[4]}),
            "chart out_hourly \"Εξερχόμενες ανά ώρα\"\n"
            "  labels \"10\" \"11\" \"12\"\n"
            "  answered 0 0 2\n"
            "  unanswered 1 0 0\n");
}
