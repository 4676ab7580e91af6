/*
 * Checks the note sentences and tables of the call list pages, built from replies with many
 * identical records. A page builder returns a list of blocks in which the tests find the note at
 * index 1 and, where they look at it, the table at index 2. The search text narrows the table, and
 * the count note reports both numbers when they differ.
 */
#include <gtest/gtest.h>

#include "compact_reply.h"

#include <variant>

#include "model/list_pages.h"
#include "model/rg_pages.h"

namespace {
// Gives a marker text for another kind of block instead of throwing, so a wrong block order fails
// as a readable comparison. The text is returned as a copy, so the block may be a temporary.
std::string note_text(const ViewBlock& b) {
  const auto* n = std::get_if<NoteBlock>(&b);
  return n ? n->text : "<not a note>";
}

// The parentheses pick the vector constructor that makes count copies of each; braces could be
// read as a list of two elements.
Json records(std::size_t count, const Json& each) { return Json::array_t(count, each); }
}  // namespace

TEST(ListCountNote, GroupsCountsAndNamesTheFilter) {
  // The sentence is chosen by comparing the two counts: 1234 of 1234 and 0 of 0 are equal and get
  // the plain one, 5 of 1234 gets the filter one.
  EXPECT_EQ(note_text(build_list_count_note(1234, 1234)),
            "1.234 κλήσεις. Κλικ στην ημερομηνία για λεπτομέρειες και ηχογράφηση.");
  EXPECT_EQ(note_text(build_list_count_note(5, 1234)),
            "5 από 1.234 κλήσεις (φίλτρο αναζήτησης). Κλικ στην ημερομηνία για λεπτομέρειες.");
  EXPECT_EQ(note_text(build_list_count_note(0, 0)),
            "0 κλήσεις. Κλικ στην ημερομηνία για λεπτομέρειες και ηχογράφηση.");
}

TEST(ListTable, KeepsMatchingRowsAndMarksACallList) {
  // The search folds case and looks in each column: "ΤΈΛΟΣ" matches in the first column of row
  // 102, "τέλος" in the second column of the last row.
  std::vector<NewRow> rows{{NewCell{"Παύση"}, NewCell{"101"}}, {NewCell{"ΤΈΛΟΣ"}, NewCell{"102"}}, {NewCell{"x"}, NewCell{"τέλος"}}};
  Table t = build_list_table("id", "Τίτλος", {"A", "B"}, rows, "τέλος");
  EXPECT_EQ(t.first_col_width, 120.0f);
  EXPECT_TRUE(t.call_list);
  EXPECT_FALSE(t.heat);
  EXPECT_FALSE(t.sort);
  EXPECT_FALSE(t.totals);
  ASSERT_EQ(t.rows.size(), 2u);
  EXPECT_EQ(t.rows[0][1].text, "102");
  EXPECT_EQ(t.rows[1][1].text, "τέλος");
  EXPECT_EQ(build_list_table("id", "", {"A", "B"}, rows, "").rows.size(), 3u);
}

// Large counts in the two summary sentences are plain integers, unlike the count note.
TEST(ListNotes, SummarySentencesWritePlainIntegers) {
  // A "later" object is enough to count a call as one where the customer called again. The search
  // "zzz" empties the table but leaves the sentence at 1234, since it sums up the whole reply.
  Json un{{"calls", records(1234, Json{{"later", {{"t", "x"}}}})}};
  auto blocks = build_unanswered_list_page(compact(un), "zzz");
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(note_text(blocks[1]),
            "1234 αναπάντητες κλήσεις: 0 με επανάκληση από εσωτερικό (εξερχόμενη κλήση στον ίδιο αριθμό έως 2 ημέρες "
            "μετά), 1234 ο πελάτης ξανακάλεσε και απαντήθηκε, 0 χωρίς καμία επαφή.");
  EXPECT_TRUE(std::get<TableBlock>(blocks[2]).table.rows.empty());

  Json missed{{"missed", records(12500, Json::object())}};
  auto rg = build_rg_missed_page(compact(missed), "");
  ASSERT_EQ(rg.size(), 3u);
  EXPECT_EQ(note_text(rg[1]),
            "12500 αριθμοί είχαν αναπάντητη κλήση σε ομάδα· 12500 χωρίς καμία επαφή μετά (ούτε ξανακάλεσαν με απάντηση "
            "ούτε τους κάλεσε εσωτερικό).");
}

TEST(ListNotes, AnsweredListCountsInThousands) {
  // Each record has agent 101, so the search for "102" keeps none and the note reads 0 of 1.234.
  Json reply{{"calls", records(1234, Json{{"agent", "101"}})}};
  auto all = build_answered_list_page(compact(reply), "");
  EXPECT_EQ(note_text(all[1]), "1.234 κλήσεις. Κλικ στην ημερομηνία για λεπτομέρειες και ηχογράφηση.");
  auto none = build_answered_list_page(compact(reply), "102");
  EXPECT_EQ(note_text(none[1]), "0 από 1.234 κλήσεις (φίλτρο αναζήτησης). Κλικ στην ημερομηνία για λεπτομέρειες.");
}
