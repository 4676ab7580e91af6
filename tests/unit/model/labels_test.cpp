/*
 * Checks the functions that turn reply fields into the labels and cells a user reads, and the one
 * that matches a type and view to a page. Replies are written as JSON and put through compact
 * where the function takes that form, then the result is compared with the exact text. The tests
 * share no state and can run in any order. Null, numbers, wrong case and missing members all have
 * a defined result here, so a change in their handling shows up as a changed label.
 */
#include <gtest/gtest.h>

#include "compact_reply.h"

#include "model/labels.h"

TEST(JoinDash, SecondPartOnlyWhenNotEmpty) {
  struct Case {
    Json a, b;
    const char* expected;
  };
  // The separator hangs on the second part alone: null and "" both drop it, while a missing first
  // part keeps it and gives " - Πωλήσεις". Numbers are written as their digits, so 201 and "201"
  // give the same label.
  const Case cases[] = {
      {Json("201"), Json("Μαρία"), "201 - Μαρία"},
      {Json(201), Json("Μαρία"), "201 - Μαρία"},
      {Json("201"), Json(), "201"},
      {Json("201"), Json(""), "201"},
      {Json(), Json("Πωλήσεις"), " - Πωλήσεις"},
      {Json(), Json(), ""},
      {Json("201"), Json(7), "201 - 7"},
  };
  for (const auto& c : cases) EXPECT_EQ(join_dash(compact(c.a), compact(c.b)), c.expected) << c.a << " / " << c.b;
}

TEST(CallerLabel, NumberWithKnownName) {
  struct Case {
    const char* record;
    const char* member;
    const char* expected;
  };
  // The number is trimmed and loses its 0030 or +30 prefix before the name is compared with it, so
  // a name that repeats the number is dropped. An empty name and "<unknown>" count as no name, and
  // a record that is not an object gives an empty label.
  const Case cases[] = {
      {R"({"caller":"00302101234567","caller_name":"Παπαδόπουλος"})", "caller", "2101234567 · Παπαδόπουλος"},
      {R"({"caller":"2101234567","caller_name":"2101234567"})", "caller", "2101234567"},
      {R"({"caller":" +302101234567 ","caller_name":"2101234567"})", "caller", "2101234567"},  // equal once normalised
      {R"({"caller":"2101234567","caller_name":""})", "caller", "2101234567"},
      {R"({"caller":"2101234567","caller_name":"<unknown>"})", "caller", "2101234567"},
      {R"({"caller":"2101234567"})", "caller", "2101234567"},
      {R"({"caller_name":"Γιώργος"})", "caller", " · Γιώργος"},
      {R"({"caller":201,"caller_name":"Μαρία"})", "caller", "201 · Μαρία"},
      // "number" reads its name from "number_name", never from "caller_name".
      {R"({"number":"6912345678","number_name":"Κώστας","caller_name":"Άλλος"})", "number", "6912345678 · Κώστας"},
      {R"({"number":"6912345678","caller_name":"Άλλος"})", "number", "6912345678"},
      // Any other member reads "caller_name".
      {R"({"from":"6912345678","caller_name":"Ελένη","number_name":"Όχι"})", "from", "6912345678 · Ελένη"},
      {R"([1,2])", "caller", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(caller_label(compact(Json::parse(c.record)), c.member), c.expected) << c.record;
}

TEST(LabelWithName, KeyAndNonEmptyName) {
  // A key with an empty name and a key that is not in the map must look the same: the bare key,
  // with no trailing separator.
  const QueueNames names{{"600", "Πωλήσεις"}, {"601", ""}};
  EXPECT_EQ(label_with_name("600", names), "600 - Πωλήσεις");
  EXPECT_EQ(label_with_name("601", names), "601");
  EXPECT_EQ(label_with_name("602", names), "602");
  EXPECT_EQ(label_with_name("", names), "");
}

TEST(LabelDisposition, ExactCodes) {
  struct Case {
    const char* code;
    const char* expected;
  };
  // Codes are compared byte for byte, so lower case or a trailing blank falls through to "Άλλο".
  const Case cases[] = {
      {"ANSWERED", "Απαντήθηκε"}, {"BUSY", "Κατειλημμένο"},    {"FAILED", "Απέτυχε"},
      {"NO ANSWER", "Δεν απαντήθηκε"}, {"CONGESTION", "Συμφόρηση"}, {"answered", "Άλλο"},
      {"ANSWERED ", "Άλλο"},  {"", "Άλλο"},
  };
  for (const auto& c : cases) EXPECT_EQ(label_disposition(c.code), c.expected) << c.code;
}

TEST(RecordingCell, OnlyForATrueRec) {
  NewCell c = recording_cell(compact(Json::parse(R"({"rec":true,"linkedid":"1700000000.42"})")));
  EXPECT_EQ(c.text, "🔊");
  ASSERT_TRUE(c.link);
  EXPECT_EQ(*c.link, "rec:1700000000.42");
  EXPECT_EQ(c.kind, CellKind::Text);
  EXPECT_EQ(c.value, 0.0);
  EXPECT_FALSE(c.bad || c.good);

  // The link depends on rec alone: without a linkedid it is still set, with nothing after the
  // prefix.
  NewCell no_id = recording_cell(compact(Json::parse(R"({"rec":true})")));
  ASSERT_TRUE(no_id.link);
  EXPECT_EQ(*no_id.link, "rec:");

  // Values that merely resemble true, such as 1 and "true", must give an empty cell without a
  // link.
  for (const char* rec : {R"({"rec":false,"linkedid":"1"})", R"({"rec":1,"linkedid":"1"})",
                          R"({"rec":"true","linkedid":"1"})", R"({"rec":null})", R"({})", "null"}) {
    NewCell e = recording_cell(compact(Json::parse(rec)));
    EXPECT_EQ(e.text, "") << rec;
    EXPECT_FALSE(e.link) << rec;
  }
}

TEST(PageIsKind, KeyAndView) {
  using V = std::optional<std::string_view>;
  struct Case {
    const char* type;
    V view;
    Page page;
    bool expected;
  };
  // Type and view must both match. A page without a report key is matched by the empty type, which
  // is why Saved and Live accept "", but a view given with it still rules the page out.
  const Case cases[] = {
      {"unanswered", std::nullopt, Page::UnansweredCallers, true},
      {"unanswered", std::nullopt, Page::UnansweredList, false},
      {"unanswered", V("calls"), Page::UnansweredList, true},
      {"unanswered", V("calls"), Page::UnansweredCallers, false},
      {"ringgroups", V("members"), Page::RgMembers, true},
      {"ringgroups", V("members"), Page::RgCalls, false},
      {"ringgroups", std::nullopt, Page::RgCalls, false},
      {"ringgroups", std::nullopt, Page::RgSummary, true},
      {"ringgroups", V("missed"), Page::RgSummary, false},
      {"summary", std::nullopt, Page::Summary, true},
      {"summary", V(""), Page::Summary, false},  // a view, even empty, is not none
      {"Summary", std::nullopt, Page::Summary, false},
      {"summary", std::nullopt, Page::Saved, false},
      {"", std::nullopt, Page::Saved, true},
      {"", std::nullopt, Page::Live, true},
      {"", V("calls"), Page::Wallboard, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(page_is_kind(c.type, c.view, c.page), c.expected)
        << c.type << " " << (c.view ? *c.view : "(none)") << " page " << page_number(c.page);
}
