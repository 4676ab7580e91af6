/*
 * Checks how the activity log's reply becomes a table: the wording of each action, the report name
 * inside a detail, and the rows left by a search. The two text helpers are tested alone first,
 * then through activity_table, which puts their results into its cells. The search runs on that
 * finished text, so a row is found by what it shows and not by the codes in the reply.
 */
#include <gtest/gtest.h>

#include "app/admin/activity_page.h"

TEST(ActivityPage, ActionLabels) {
  // Known codes are replaced only as a whole and with exact case. Elsewhere "save_" and "delete_"
  // are replaced wherever they occur: "auto_save_delete_x" keeps "auto_", then gets both words,
  // then "x". A code that matches nothing is shown as it is.
  const std::pair<const char*, const char*> cases[] = {
      {"pdf", "PDF"},
      {"login", "Σύνδεση"},
      {"report", "Αναφορά"},
      {"send_now", "Αποστολή email"},
      {"recording", "Ηχογράφηση"},
      {"live_action", "Ενέργεια σε κλήση"},
      {"live_denied", "Άρνηση ενέργειας (χωρίς δικαίωμα)"},
      {"login_failed", "Αποτυχία σύνδεσης"},
      {"save_shift", "Αποθήκευση shift"},
      {"delete_user", "Διαγραφή user"},
      {"save_", "Αποθήκευση "},
      {"auto_save_delete_x", "auto_Αποθήκευση Διαγραφή x"},
      {"save_save_", "Αποθήκευση Αποθήκευση "},
      {"logout", "logout"},
      {"LOGIN", "LOGIN"},
      {"", ""},
  };
  for (const auto& [code, label] : cases) EXPECT_EQ(activity_action_label(code), label) << code;
}

TEST(ActivityPage, ReportKeyDetail) {
  struct Case {
    const char* code;
    const char* detail;
    const char* shown;
  };
  // The detail is rewritten only for "report" and "pdf", and only when a known key stands before
  // the first space. "summary " qualifies with nothing after the space; "summary" has no space and
  // " summary" has an empty key, so both stay.
  const Case cases[] = {
      {"report", "summary last_week", "Σύνοψη last_week"},
      {"pdf", "by_queue a b", "Ανά τμήμα a b"},
      {"report", "summary ", "Σύνοψη "},
      {"report", "nosuchkind last_week", "nosuchkind last_week"},
      {"report", "summary", "summary"},
      {"report", " summary", " summary"},
      {"saved", "summary last_week", "summary last_week"},
  };
  for (const auto& c : cases) EXPECT_EQ(activity_detail(c.code, c.detail), c.shown) << c.code << " " << c.detail;
}

TEST(ActivityPage, TableAndSearch) {
  // The third record has a time that is not in the usual form and a null detail; the fourth has
  // nothing but an action. Each must still give a full row of five cells.
  const Json reply = Json::parse(R"({"items":[
    {"ts":"2026-12-15 14:02:10","username":"maria","ip":"192.168.1.23","action":"report","detail":"summary last_week"},
    {"ts":"2026-12-15 12:11:09","username":"unknown","ip":"10.0.0.77","action":"login_failed","detail":"wrong"},
    {"ts":"15/12/2026","username":"%s ##x","ip":"10.0.0.8","action":"login","detail":null},
    {"action":"delete_shift"}
  ]})");
  Table t = activity_table(&reply, "");
  EXPECT_EQ(t.id, "activity");
  EXPECT_EQ(t.title, "Αρχείο ενεργειών");
  EXPECT_EQ(t.headers, (std::vector<std::string>{"Ώρα", "Χρήστης", "IP", "Ενέργεια", "Λεπτομέρειες"}));
  EXPECT_FLOAT_EQ(t.first_col_width, 140.0f);
  EXPECT_TRUE(t.call_list);
  EXPECT_FALSE(t.totals);
  EXPECT_FALSE(t.sort);
  ASSERT_EQ(t.rows.size(), 4u);
  auto texts = [](const Row& r) {
    std::vector<std::string> v;
    for (const auto& c : r) v.emplace_back(c.text);
    return v;
  };
  EXPECT_EQ(texts(t.rows[0]),
            (std::vector<std::string>{"15/12/2026 14:02:10", "maria", "192.168.1.23", "Αναφορά", "Σύνοψη last_week"}));
  // A time that cannot be rewritten is shown as received, and null becomes an empty cell.
  EXPECT_EQ(texts(t.rows[2]), (std::vector<std::string>{"15/12/2026", "%s ##x", "10.0.0.8", "Σύνδεση", ""}));
  EXPECT_EQ(texts(t.rows[3]), (std::vector<std::string>{"", "", "", "Διαγραφή shift", ""}));
  for (std::size_t r = 0; r < t.rows.size(); ++r)
    for (std::size_t c = 0; c < 5; ++c) {
      // Only the action cell of the failed login is marked bad; the rest of its row stays plain.
      const Cell& cell = t.rows[r][c];
      EXPECT_EQ(cell.bad, r == 1 && c == 3) << r << "," << c;
      EXPECT_FALSE(cell.good);
      EXPECT_FALSE(cell.link);
      EXPECT_EQ(cell.kind, CellKind::Text);
      EXPECT_EQ(cell.value, 0.0);
    }

  struct Case {
    const char* search;
    std::size_t rows;
  };
  // "15/12" finds three rows because the first two times are shown day first and the third came
  // that way, while the fourth row has no time.
  const Case cases[] = {
      {"σύνδεση", 2},   // "Σύνδεση" and "Αποτυχία σύνδεσης"
      {"ΣΎΝΔΕΣΗ", 2},   // capitals with their accents find the same rows
      {"συνδεση", 0},   // without the accent nothing
      {"σύνδεση ", 0},  // a trailing space is part of the search
      {"MARIA", 1},
      {"15/12", 3},
      {"σύνοψη", 1},  // the rewritten detail is searched, not the key
      {"summary", 0},
      {"%s ##", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(activity_table(&reply, c.search).rows.size(), c.rows) << c.search;

  EXPECT_TRUE(activity_table(nullptr, "").rows.empty());
  // Items that are an object instead of an array count as no rows, like a missing reply.
  const Json no_items = Json::parse(R"({"items":{"a":1}})");
  EXPECT_TRUE(activity_table(&no_items, "").rows.empty());
}
