/*
 * Checks how saved report definitions become table rows, how one is deleted after a question and
 * how one is opened as a live report. The row and question tests hand raw JSON straight to the
 * functions and compare the texts that come back. The last two tests drive a whole TestApp through
 * apply_actions, so they see the page, the pending question and the report criteria change
 * together. Both the row tests and the opening test take the server's departments and agents from
 * meta_listing.
 */
#include <gtest/gtest.h>

#include "app/actions.h"
#include "app/admin/saved_page.h"
#include "test_app.h"

namespace {
// Takes two JSON arrays of ids as text and wraps each id in an entry, keeping its JSON type. The
// names are fillers that no expectation here looks at.
Json meta_listing(const char* queues, const char* agents) {
  Json m = Json::object();
  m["queues"] = Json::array();
  for (const auto& q : Json::parse(queues)) m["queues"].push_back({{"queue", q}, {"name", "x"}});
  m["agents"] = Json::array();
  for (const auto& a : Json::parse(agents)) m["agents"].push_back({{"agent", a}, {"name", "y"}});
  return m;
}
}  // namespace

// Keys are matched exactly, so an empty key and "Today" with a capital both fall back to the
// custom period.
TEST(SavedPage, PeriodLabels) {
  const std::pair<const char*, const char*> cases[] = {
      {"today", "Σήμερα"},
      {"yesterday", "Χθες"},
      {"this_week", "Αυτή η εβδομάδα"},
      {"last_week", "Προηγούμενη εβδομάδα"},
      {"this_month", "Αυτός ο μήνας"},
      {"last_month", "Προηγούμενος μήνας"},
      {"this_year", "Αυτό το έτος"},
      {"last_year", "Προηγούμενο έτος"},
      {"custom", "Προσαρμοσμένη"},
      {"", "Προσαρμοσμένη"},
      {"Today", "Προσαρμοσμένη"},
  };
  for (const auto& [key, label] : cases) EXPECT_EQ(saved_period_label(key), label) << key;
}

// A missing or empty choice, or one that is not an array, reads as "all". Otherwise the column
// shows how many chosen ids are known, and numbers match listed texts: 5, 7 and 9 against "5",
// "7", "9" and "11" give 3. The view can refine the kind, as "members" does for ring groups.
TEST(SavedPage, Rows) {
  struct Case {
    const char* item;
    // The departments the server lists; they decide whether a choice reads as "all" or as a count.
    const char* meta_queues;
    const char* name;
    const char* kind;
    const char* period;
    const char* queues;
    const char* agents;
    // Empty unless the JSON holds an integer: "4" and 4.0 give none. Zero is a real id, so it
    // could not stand for a missing one.
    std::optional<std::int64_t> id;
  };
  const Case cases[] = {
      // No "params" at all.
      {R"({"id":1,"name":"Α","type":"summary"})", "[]", "Α", "Σύνοψη", "Προσαρμοσμένη", "όλα", "όλα", 1},
      {R"({"id":2,"type":"by_queue","params":{"period":"today","queues":[],"agents":"101"}})", "[]", "",
       "Ανά τμήμα", "Σήμερα", "όλα", "όλα", 2},
      // The server lists no departments: every id counts.
      {R"({"id":3,"params":{"queues":[5,7,9],"period":7}})", "[]", "", "–", "Προσαρμοσμένη", "3", "όλα", 3},
      // Every listed department chosen is "all", whatever else the definition holds.
      {R"({"params":{"queues":["5","7","9"]}})", R"(["5","7","9"])", "", "–", "Προσαρμοσμένη", "όλα", "όλα", {}},
      {R"({"params":{"queues":["5","7","9","gone"]}})", R"(["5","7","9"])", "", "–", "Προσαρμοσμένη", "όλα", "όλα", {}},
      // As many ids as listed, one of them unknown: the known ones count.
      {R"({"params":{"queues":["5","gone"]}})", R"(["5","7"])", "", "–", "Προσαρμοσμένη", "1", "όλα", {}},
      {R"({"params":{"queues":[5,7,9]}})", R"(["5","7","9","11"])", "", "–", "Προσαρμοσμένη", "3", "όλα", {}},
      {R"({"type":"ringgroups","params":{"view":"members"},"id":"4"})", "[]", "", "Ανά μέλος ομάδας",
       "Προσαρμοσμένη", "όλα", "όλα", {}},
      {R"({"type":"unanswered","params":{"view":"calls"},"id":4.0})", "[]", "", "Αναπάντητες κλήσεις",
       "Προσαρμοσμένη", "όλα", "όλα", {}},
      // Names are shown as they came, never read as ids or formats.
      {R"({"id":0,"name":"##κρυφό ###id %s %d"})", "[]", "##κρυφό ###id %s %d", "–", "Προσαρμοσμένη", "όλα", "όλα", 0},
  };
  for (const auto& c : cases) {
    Json items = Json::array({Json::parse(c.item)});
    // No agents are listed in any case, and none of the definitions holds an array of them, so
    // that column stays "all".
    auto rows = saved_rows(items, meta_listing(c.meta_queues, "[]"));
    ASSERT_EQ(rows.size(), 1u) << c.item;
    EXPECT_EQ(rows[0].name, c.name) << c.item;
    EXPECT_EQ(rows[0].kind, c.kind) << c.item;
    EXPECT_EQ(rows[0].period, c.period) << c.item;
    EXPECT_EQ(rows[0].queues, c.queues) << c.item;
    EXPECT_EQ(rows[0].agents, c.agents) << c.item;
    EXPECT_EQ(rows[0].id, c.id) << c.item;
  }
  // A count is plain digits, never grouped.
  Json many = Json::array();
  for (int i = 0; i < 1250; ++i) many.push_back(i);
  // With no known ids given, each of the 1250 entries counts, as in the case where the server
  // lists no departments.
  EXPECT_EQ(saved_ids_count(many, {}), "1250");
  // Null metadata is accepted, and the next line shows that rows keep the order of the items.
  EXPECT_TRUE(saved_rows(Json::array(), Json()).empty());
  EXPECT_EQ(saved_rows(Json::parse(R"([{"name":"a"},{"name":"b"}])"), Json())[1].name, "b");
}

TEST(SavedPage, DeleteAsksFirstAndNeverInventsAnId) {
  // The "%s" in the name must come out unchanged, which shows that the name is not used as a
  // format.
  auto q = saved_delete_confirm(Json::parse(R"({"id":12,"name":"Εβδομαδιαία %s"})"));
  ASSERT_TRUE(q);
  EXPECT_EQ(q->question, "Να διαγραφεί η αποθηκευμένη αναφορά «Εβδομαδιαία %s»;");
  EXPECT_EQ(q->write.kind, AdminWriteKind::Delete);
  EXPECT_EQ(q->write.path, "/saved/delete");
  // Comparing the dumped text pins the body to the id alone, still written as an integer.
  EXPECT_EQ(q->write.body.dump(), R"({"id":12})");
  EXPECT_EQ(q->write.reload, std::vector{AdminResource::Saved});
  // Without a usable id there is no question at all, so no delete can follow. The long number is
  // 2^64-1: it is an integer in JSON but does not fit a signed 64-bit id.
  for (const char* r : {R"({"name":"x"})", R"({"id":null})", R"({"id":"12"})", R"({"id":12.5})", R"({"id":true})",
                        R"({"id":18446744073709551615})", "[1]"})
    EXPECT_FALSE(saved_delete_confirm(Json::parse(r))) << r;
}

// Asking only stores the question; the write it carries waits for the answer. Here the answer is
// no.
TEST(SavedPage, ConfirmThenWrite) {
  TestApp t;
  t->page = Page::Saved;
  auto q = saved_delete_confirm(Json::parse(R"({"id":3,"name":"x"})"));
  ASSERT_TRUE(q);
  Actions acts{act::AskAdminConfirm{*q}};
  apply_actions(*t, acts);
  ASSERT_TRUE(t->admin.admin_confirm);
  acts.push_back(act::AnswerAdminConfirm{false});
  apply_actions(*t, acts);
  EXPECT_FALSE(t->admin.admin_confirm);
  EXPECT_FALSE(admin_busy(t->admin)) << "a no posts nothing";
  // No worker result is waiting either, so no request was started and then forgotten.
  EXPECT_FALSE(t->result_receiver.try_recv());
}

// The saved type picks the page, the name becomes the report's title and the id is remembered as
// the applied one. Only department 600 is selected although 601 is listed too.
TEST(SavedPage, OpenAppliesAndLeavesTheAdministration) {
  TestApp t;
  t->page = Page::Saved;
  t->session.meta = meta_listing(R"(["600","601"])", R"(["101"])");
  Actions acts{act::OpenSavedReport{Json::parse(
      R"({"id":2,"name":"Γραμματεία","type":"by_queue","params":{"period":"last_month","queues":["600"]}})")}};
  apply_actions(*t, acts);
  EXPECT_EQ(t->page, Page::ByQueue);
  EXPECT_EQ(t->reports.report_title, "Γραμματεία");
  EXPECT_EQ(t->reports.applied_saved_id, 2);
  EXPECT_EQ(t->reports.criteria.queues, (std::set<std::string>{"600"}));
}
