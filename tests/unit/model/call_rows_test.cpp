/*
 * Turns JSON call records into table rows and checks the cells one by one, first the single-cell
 * builders and then one row builder per call list. Each row test runs a JSON array through
 * compact() and a builder, checks the row and cell counts, and compares chosen cells by index
 * through expect_cells and expect_cell. Most arrays start with a full record, go on to partial or
 * wrongly typed ones and end with an entry that is no object. That entry must still give a full
 * row of defaults, so row n matches record n. The tally for unanswered calls is passed in and
 * added to.
 */
#include <gtest/gtest.h>

#include "compact_reply.h"

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "model/call_rows.h"

namespace {
// What one cell must hold; unset members are not checked.
struct Want {
  // Tests fill this by position (text, value, kind, link, bad, good), so reordering the members
  // changes what the expectations mean. The text is compared each time, and {""} therefore demands
  // an empty cell.
  std::string text;
  std::optional<double> value = std::nullopt;
  std::optional<CellKind> kind = std::nullopt;
  std::optional<std::string> link = std::nullopt;  // "-" for no link
  // These two have no unset state: expect_cell compares both each time, so a Want that leaves them
  // out demands an unflagged cell.
  bool bad = false;
  bool good = false;
};

void expect_cell(const Cell& c, const Want& w, const std::string& where) {
  EXPECT_EQ(c.text, w.text) << where;
  if (w.value) {
    EXPECT_DOUBLE_EQ(c.value, *w.value) << where;
  }
  if (w.kind) {
    EXPECT_EQ(c.kind, *w.kind) << where;
  }
  // A link has three expectations: unset skips the check, "-" demands no link, and anything else,
  // the empty string included, demands a link with exactly that text.
  if (w.link && *w.link == "-") {
    EXPECT_FALSE(c.link) << where;
  } else if (w.link) {
    EXPECT_EQ(c.link.value_or("<none>"), *w.link) << where;
  }
  EXPECT_EQ(c.bad, w.bad) << where;
  EXPECT_EQ(c.good, w.good) << where;
}

// Checks the listed cells (by index) of a row.
void expect_cells(const Row& row, std::vector<std::pair<std::size_t, Want>> wants, const std::string& where) {
  for (const auto& [i, w] : wants) {
    // Guards row[i] below. A failed ASSERT leaves only this helper, so the calling test goes on to
    // its next row.
    ASSERT_LT(i, row.size()) << where;
    expect_cell(row[i], w, where + " cell " + std::to_string(i));
  }
}

constexpr CellKind kText = CellKind::Text;
constexpr CellKind kCount = CellKind::Count;
constexpr CellKind kDur = CellKind::Duration;
constexpr CellKind kTime = CellKind::Timestamp;
// 2026-03-02 (a Monday) 14:07:00 as seconds since 1970.
constexpr double kMon1407 = 1772460420.0;
}  // namespace

TEST(CallRowCells, DurationCellRoundsTextButKeepsValue) {
  struct Case {
    Json v;
    const char* text;
    double value;
  };
  // Text is rounded to whole seconds before it is split up: 59.5 becomes 60 and reads 1:00, while
  // 3599.4 stays at 59:59 and 3599.5 reaches 1:00:00. Hours run past a day, as 90061 = 25 * 3600 +
  // 60 + 1 shows. A negative number reads 0:00 but keeps its value, whereas a string or a boolean
  // loses both.
  const Case cases[] = {
      {Json(5), "0:05", 5},
      {Json(754), "12:34", 754},
      {Json(59.5), "1:00", 59.5},
      {Json(3599.4), "59:59", 3599.4},
      {Json(3599.5), "1:00:00", 3599.5},
      {Json(-5), "0:00", -5},
      {Json(90061), "25:01:01", 90061},
      {Json(std::uint64_t{3600}), "1:00:00", 3600},
      {Json("125"), "0:00", 0},
      {Json(true), "0:00", 0},
      {Json(), "0:00", 0},
  };
  for (const auto& c : cases) {
    NewCell cell = duration_cell(c.v);
    expect_cell(cell, {c.text, c.value, kDur, "-"}, c.v.dump());
  }
  // 1e300 fits no integer type, so turning it into whole seconds needs a bound. The value must
  // survive unchanged; for the text it is enough that there is some.
  NewCell huge = duration_cell(Json(1e300));
  EXPECT_EQ(huge.value, 1e300);
  EXPECT_FALSE(huge.text.empty());
}

TEST(CallRowCells, CountCellAndListText) {
  expect_cell(count_cell(compact(Json(1234))), {"1.234", 1234, kCount, "-"}, "count");
  // As with durations, only the text is rounded: 2.5 shows as 3 and still holds 2.5. Thousands are
  // grouped with a dot.
  expect_cell(count_cell(compact(Json(2.5))), {"3", 2.5, kCount, "-"}, "fraction");
  expect_cell(count_cell(compact(Json("7"))), {"0", 0, kCount, "-"}, "text");

  // A null element gives empty text but keeps its separator, hence the trailing comma and blank.
  // Objects inside the list are written as JSON.
  EXPECT_EQ(list_text(compact(Json::parse(R"(["201", 202, null])"))), "201, 202, ");
  EXPECT_EQ(list_text(compact(Json::parse(R"([{"a":1}, true])"))), R"({"a":1}, true)");
  EXPECT_EQ(list_text(compact(Json::array())), "");
  // A lone string or number is not taken as a list of one; whatever is not an array gives empty
  // text.
  EXPECT_EQ(list_text(compact(Json("201"))), "");
  EXPECT_EQ(list_text(compact(Json(201))), "");
  EXPECT_EQ(list_text(compact(Json::object())), "");
  EXPECT_EQ(list_text(compact(Json())), "");
}

TEST(CallRowCells, TimeCellLinksToTheCallAlways) {
  expect_cell(call_time_cell(compact(Json::parse(R"({"t":"2026-03-02T14:07:00","linkedid":"17.5"})"))),
              {"Δευ 02/03 14:07", kMon1407, kTime, "17.5"}, "timestamp");
  // Without the T between date and time the string is not read as a timestamp: it is shown as it
  // came, with value 0. The missing linkedid still yields a link, an empty one, which is not the
  // same as no link.
  expect_cell(call_time_cell(compact(Json::parse(R"({"t":"2026-03-02 14:07:00"})"))),
              {"2026-03-02 14:07:00", 0, kTime, ""}, "blank instead of T");
  expect_cell(call_time_cell(compact(Json::parse(R"({"t":5,"linkedid":12})"))), {"5", 0, kTime, "12"}, "number");
  expect_cell(call_time_cell(compact(Json("x"))), {"", 0, kTime, ""}, "no object");
}

TEST(CallRows, EmptyOrNonArrayRecordsGiveNoRows) {
  UnansweredTally tally;
  // An empty array, null and an object must behave alike in all the builders.
  for (const Json& in : {Json::array(), Json(), Json::object()}) {
    EXPECT_TRUE(build_direct_call_rows(compact(in)).empty());
    EXPECT_TRUE(build_outgoing_call_rows(compact(in)).empty());
    EXPECT_TRUE(build_rg_call_rows(compact(in)).empty());
    EXPECT_TRUE(build_rg_missed_rows(compact(in)).empty());
    EXPECT_TRUE(build_answered_call_rows(compact(in), {}).empty());
    EXPECT_TRUE(build_lost_call_rows(compact(in), {}).empty());
    EXPECT_TRUE(build_unanswered_call_rows(compact(in), {}, tally).empty());
  }
  // The tally rises per record, so without records the sum stays zero.
  EXPECT_EQ(tally.called_back + tally.answered_later + tally.no_contact, 0u);
}

TEST(CallRows, DirectCalls) {
  // The second record holds its numbers and its list in the wrong types, and the next three differ
  // in who answered and in the letter case of the disposition.
  Json calls = Json::parse(R"([
    {"t":"2026-03-02T14:07:00","linkedid":"17.5","caller":"00302101234567","caller_name":"Παπαδόπουλος",
     "did":"+302100000000","rang":["201",202,null],"disposition":"ANSWERED","answered_by":201,
     "answered_by_name":"Μαρία","wait":59.5,"talk":3599.5,"trunk":"SIP-1","rec":true},
    {"disposition":"NO ANSWER","rang":"201","wait":-5,"talk":"30","rec":true},
    {"disposition":"ANSWERED","answered_by_name":"Μαρία"},
    {"disposition":"ANSWERED"},
    {"disposition":"answered"},
    42
  ])");
  auto rows = build_direct_call_rows(compact(calls));
  ASSERT_EQ(rows.size(), 6u);
  // ASSERT, not EXPECT, because the rows are indexed below; expect_cells guards the cell index
  // again itself.
  for (const auto& r : rows) ASSERT_EQ(r.size(), 9u);
  // The caller loses its 0030 prefix. The recording cell's link is "rec:" followed by the call's
  // linkedid.
  expect_cells(rows[0],
               {{0, {"Δευ 02/03 14:07", kMon1407, kTime, "17.5"}},
                {1, {"2101234567 · Παπαδόπουλος", 0, kText, "-"}},
                {2, {"+302100000000", 0, kText, "-"}},  // the DID keeps its prefix
                {3, {"201, 202, ", 0, kText, "-"}},
                {4, {"201 - Μαρία", 0, kText, "-"}},
                {5, {"1:00", 59.5, kDur, "-"}},
                {6, {"1:00:00", 3599.5, kDur, "-"}},
                {7, {"SIP-1", 0, kText, "-"}},
                {8, {"🔊", 0, kText, "rec:17.5"}}},
               "answered");
  // An unanswered call still gets a recording link when rec is true, and without a linkedid the
  // link is just "rec:". The talk time "30" is a string and counts as 0.
  expect_cells(rows[1],
               {{0, {"", 0, kTime, ""}},
                {3, {"", 0, kText, "-"}},
                {4, {"Δεν απαντήθηκε", 0, kText, "-", true}},
                {5, {"0:00", -5, kDur, "-"}},
                {6, {"0:00", 0, kDur, "-"}},
                {8, {"🔊", 0, kText, "rec:"}}},
               "no answer");
  // The name is joined on even when the extension is missing, which leaves a leading blank and
  // dash; with both missing the cell is empty and not flagged.
  expect_cells(rows[2], {{4, {" - Μαρία", 0, kText, "-"}}}, "name only");
  expect_cells(rows[3], {{4, {"", 0, kText, "-"}}}, "nobody named");
  // Disposition codes match by exact case, so "answered" falls to the label for other outcomes and
  // is flagged bad.
  expect_cells(rows[4], {{4, {"Άλλο", 0, kText, "-", true}}}, "lower-case code");
  expect_cells(rows[5],
               {{0, {"", 0, kTime, ""}},
                {1, {""}},
                {2, {""}},
                {3, {""}},
                {4, {"Άλλο", 0, kText, "-", true}},
                {5, {"0:00", 0, kDur}},
                {6, {"0:00", 0, kDur}},
                {7, {""}},
                {8, {"", 0, kText, "-"}}},
               "no object");
}

TEST(CallRows, OutgoingCalls) {
  Json calls = Json::parse(R"([
    {"t":"2026-03-02T14:07:00","linkedid":"9.1","ext":201,"ext_name":"Μαρία","number":"+306912345678",
     "number_name":"Κώστας","caller_name":"Άλλος","disposition":"ANSWERED","talk":90061,"trunk":"GSM","rec":true},
    {"ext":"202","number":"6912345678","number_name":"6912345678","disposition":"BUSY","talk":12},
    {"disposition":"CONGESTION"},
    null
  ])");
  auto rows = build_outgoing_call_rows(compact(calls));
  ASSERT_EQ(rows.size(), 4u);
  for (const auto& r : rows) ASSERT_EQ(r.size(), 7u);
  // number_name labels the dialled number, and caller_name in the same record is not used. The +30
  // prefix is stripped here as well.
  expect_cells(rows[0],
               {{0, {"Δευ 02/03 14:07", kMon1407, kTime, "9.1"}},
                {1, {"201 - Μαρία", 0, kText, "-"}},
                {2, {"6912345678 · Κώστας", 0, kText, "-"}},
                {3, {"Απαντήθηκε", 0, kText, "-"}},
                {4, {"25:01:01", 90061, kDur, "-"}},
                {5, {"GSM", 0, kText, "-"}},
                {6, {"🔊", 0, kText, "rec:9.1"}}},
               "answered");
  // A name equal to the number is not repeated after it. Without rec the last cell is empty and
  // has no link at all.
  expect_cells(rows[1],
               {{1, {"202"}}, {2, {"6912345678"}}, {3, {"Κατειλημμένο", 0, kText, "-", true}}, {6, {"", 0, kText, "-"}}},
               "busy");
  expect_cells(rows[2], {{3, {"Συμφόρηση", 0, kText, "-", true}}}, "congestion");
  expect_cells(rows[3],
               {{0, {"", 0, kTime, ""}},
                {1, {""}},
                {2, {""}},
                {3, {"Άλλο", 0, kText, "-", true}},
                {4, {"0:00", 0, kDur}},
                {5, {""}},
                {6, {""}}},
               "no object");
}

TEST(CallRows, RingGroupCalls) {
  // answered and internal count only as the boolean true. The third record sets both to 1 and so
  // reads as missed and not internal, and its mobile flag then has no effect.
  Json calls = Json::parse(R"([
    {"t":"2026-03-02T14:07:00","linkedid":"3.3","group":"600","group_name":"Πωλήσεις","caller":"2101234567",
     "caller_name":"Πελάτης","rung":["201",202,null],"answered":true,"mobile":true,"answered_by":201,
     "ring":59.5,"talk":3599.4,"internal":true,"rec":true},
    {"group":600,"group_name":"","answered":true,"answered_by":"201","ring":"12","talk":-5,"rung":"201"},
    {"group":"","answered":1,"mobile":true,"internal":1},
    {"answered":true,"talk":90061},
    "no object"
  ])");
  auto rows = build_rg_call_rows(compact(calls));
  ASSERT_EQ(rows.size(), 5u);
  for (const auto& r : rows) ASSERT_EQ(r.size(), 9u);
  // An answer on a mobile is flagged good; an ordinary answer, as in the next row, carries no
  // flag.
  expect_cells(rows[0],
               {{0, {"Δευ 02/03 14:07", kMon1407, kTime, "3.3"}},
                {1, {"600 - Πωλήσεις", 0, kText, "-"}},
                {2, {"2101234567 · Πελάτης", 0, kText, "-"}},
                {3, {"201, 202, ", 0, kText, "-"}},
                {4, {"📱 Κινητό 201", 0, kText, "-", false, true}},
                {5, {"1:00", 59.5, kDur, "-"}},
                {6, {"59:59", 3599.4, kDur, "-"}},
                {7, {"εσωτερική", 0, kText, "-"}},
                {8, {"🔊", 0, kText, "rec:3.3"}}},
               "mobile answer");
  // A group name that is present but empty still brings the separator, giving "600 - ". The queue
  // tables further down show the bare number in that case.
  expect_cells(rows[1],
               {{1, {"600 - "}},
                {3, {""}},
                {4, {"Απάντησε 201", 0, kText, "-"}},
                {5, {"0:00", 0, kDur}},
                {6, {"0:00", -5, kDur}},
                {7, {""}},
                {8, {"", 0, kText, "-"}}},
               "answered, group without name");
  // An empty group and a missing one both show as "?".
  expect_cells(rows[2], {{1, {"?"}}, {4, {"✕ Αναπάντητη", 0, kText, "-", true}}, {7, {""}}}, "answered as a number");
  expect_cells(rows[3], {{1, {"?"}}, {4, {"Απάντησε ", 0, kText, "-"}}, {6, {"25:01:01", 90061, kDur}}},
               "answered by nobody named");
  expect_cells(rows[4],
               {{0, {"", 0, kTime, ""}},
                {1, {"?"}},
                {2, {""}},
                {3, {""}},
                {4, {"✕ Αναπάντητη", 0, kText, "-", true}},
                {5, {"0:00", 0, kDur}},
                {6, {"0:00", 0, kDur}},
                {7, {""}},
                {8, {"", 0, kText, "-"}}},
               "no object");
}

TEST(CallRows, RingGroupMissedCallers) {
  Json missed = Json::parse(R"([
    {"caller":"+302101234567","caller_name":"<unknown>","count":3,"first":"2026-03-01T08:00:00",
     "last":"2026-03-02T14:07:00","groups":["600",601],
     "callback":{"t":"2026-03-05T09:15:00","ext":201},"later":"2026-03-05T10:00:00"},
    {"caller":"6912345678","count":1234,"first":"χθες","last":"2026-03-02 14:07:00","later":"2026-03-05T10:00:00"},
    {"count":"2","groups":"600"},
    {"callback":"yes"},
    7
  ])");
  auto rows = build_rg_missed_rows(compact(missed));
  ASSERT_EQ(rows.size(), 5u);
  for (const auto& r : rows) {
    ASSERT_EQ(r.size(), 6u);
    // Unlike the other call tables, none of the cells here link to a call, the time cell included.
    for (const auto& c : r) EXPECT_FALSE(c.link);
  }
  // The record has both a callback and a later answer, and the callback decides the outcome. The
  // name "<unknown>" is dropped, and times carry no weekday here, though the last one keeps its
  // sortable value.
  expect_cells(rows[0],
               {{0, {"2101234567", 0, kText}},
                {1, {"3", 3, kCount}},
                {2, {"01/03 08:00", 0, kText}},
                {3, {"02/03 14:07", kMon1407, kTime}},
                {4, {"600, 601", 0, kText}},
                {5, {"↻ Επανάκληση 05/03 09:15 από 201", 0, kText, "-", false, true}}},
               "callback wins");
  // Times that cannot be read are shown as they came: "χθες" stays, and the last call, with a
  // blank for the T, has value 0.
  expect_cells(rows[1],
               {{1, {"1.234", 1234, kCount}},
                {2, {"χθες", 0, kText}},
                {3, {"2026-03-02 14:07:00", 0, kTime}},
                {5, {"✓ Απαντήθηκε 05/03 10:00", 0, kText, "-", false, true}}},
               "answered later");
  expect_cells(rows[2], {{1, {"0", 0, kCount}}, {4, {""}}, {5, {"✕ Δεν απαντήθηκε", 0, kText, "-", true}}},
               "no contact");
  // A callback that is a mere string still counts as one. Its time and extension come out empty,
  // which explains the two blanks in a row.
  expect_cells(rows[3], {{5, {"↻ Επανάκληση  από ", 0, kText, "-", false, true}}}, "callback not an object");
  expect_cells(rows[4],
               {{0, {""}}, {1, {"0", 0, kCount}}, {2, {""}}, {3, {"", 0, kTime}}, {4, {""}},
                {5, {"✕ Δεν απαντήθηκε", 0, kText, "-", true}}},
               "no object");
}

TEST(CallRowCodes, HangupSideAndExitCauseLabels) {
  struct Case {
    const char* code;
    const char* label;
  };
  // Codes must match exactly, so lower case or a trailing blank is unknown. An unknown hangup side
  // gives an empty label, while an unknown exit cause below gets a visible one.
  const Case ends[] = {{"COMPLETEAGENT", "Ο agent"}, {"COMPLETECALLER", "Ο καλών"}, {"TRANSFER", "Μεταβίβαση"},
                       {"transfer", ""}, {"TRANSFER ", ""}, {"", ""}};
  for (const auto& c : ends) EXPECT_EQ(hangup_side_label(hangup_side(c.code)), c.label) << c.code;
  const Case causes[] = {{"ABANDON", "Ο καλών έκλεισε"},
                         {"EXITEMPTY", "Τμήμα χωρίς διαθέσιμους agents"},
                         {"EXITWITHKEY", "Έξοδος με πλήκτρο"},
                         {"EXITWITHTIMEOUT", "Λήξη χρόνου αναμονής"},
                         {"abandon", "Άγνωστο"},
                         {"", "Άγνωστο"}};
  for (const auto& c : causes) EXPECT_EQ(exit_cause_label(exit_cause(c.code)), c.label) << c.code;
}

namespace {
// 601 is listed with an empty name and 602 is not listed; the tests below expect the bare number
// for both.
const QueueNames kQueueNames{{"600", "Πωλήσεις"}, {"601", ""}};
}  // namespace

TEST(CallRows, AnsweredQueueCalls) {
  Json calls = Json::parse(R"([
    {"t":"2026-03-02T14:07:00","linkedid":"8.8","queue":"600","caller":"2101234567","caller_name":"Πελάτης",
     "agent":201,"agent_name":"Μαρία","wait":59.5,"talk":3600,"end":"TRANSFER","rec":true},
    {"queue":602,"agent":"202","agent_name":"","end":"completeagent"},
    {"queue":"601","end":"COMPLETECALLER"},
    []
  ])");
  auto rows = build_answered_call_rows(compact(calls), kQueueNames);
  ASSERT_EQ(rows.size(), 4u);
  for (const auto& r : rows) ASSERT_EQ(r.size(), 8u);
  // The queue's name comes from the map passed in, the agent's from the record itself.
  expect_cells(rows[0],
               {{0, {"Δευ 02/03 14:07", kMon1407, kTime, "8.8"}},
                {1, {"600 - Πωλήσεις", 0, kText, "-"}},
                {2, {"2101234567 · Πελάτης", 0, kText, "-"}},
                {3, {"201 - Μαρία", 0, kText, "-"}},
                {4, {"1:00", 59.5, kDur, "-"}},
                {5, {"1:00:00", 3600, kDur, "-"}},
                {6, {"Μεταβίβαση", 0, kText, "-"}},
                {7, {"🔊", 0, kText, "rec:8.8"}}},
               "answered");
  // The queue is a number here and still becomes text. The empty agent name adds no separator, and
  // the lower-case end code gives an empty label.
  expect_cells(rows[1], {{1, {"602"}}, {3, {"202"}}, {6, {""}}, {7, {"", 0, kText, "-"}}}, "unknown queue");
  expect_cells(rows[2], {{1, {"601"}}, {3, {""}}, {6, {"Ο καλών"}}}, "queue without a name");
  expect_cells(rows[3],
               {{0, {"", 0, kTime, ""}}, {1, {""}}, {2, {""}}, {3, {""}}, {4, {"0:00", 0, kDur}}, {5, {"0:00", 0, kDur}},
                {6, {""}}, {7, {""}}},
               "no object");
}

TEST(CallRows, RingsWithoutAnswer) {
  Json calls = Json::parse(R"([
    {"t":"2026-03-02T14:07:00","linkedid":"4.4","agent":201,"agent_name":"Μαρία","queue":"600",
     "caller":"2101234567","rings":3,"wait":75,"lost":true,"answered_by":203,"answered_by_name":"Γιώργος"},
    {"agent":"202","queue":"601","rings":1234.4,"lost":false,"answered_by":203,"answered_by_name":"Γιώργος"},
    {"lost":"true","rings":"2"},
    false
  ])");
  auto rows = build_lost_call_rows(compact(calls), kQueueNames);
  ASSERT_EQ(rows.size(), 4u);
  for (const auto& r : rows) ASSERT_EQ(r.size(), 7u);
  // When lost is true the row says so and ignores answered_by, although the record names 203.
  expect_cells(rows[0],
               {{0, {"Δευ 02/03 14:07", kMon1407, kTime, "4.4"}},
                {1, {"201 - Μαρία", 0, kText, "-"}},
                {2, {"600 - Πωλήσεις", 0, kText, "-"}},
                {3, {"2101234567", 0, kText, "-"}},
                {4, {"3", 3, kCount, "-"}},
                {5, {"1:15", 75, kDur, "-"}},
                {6, {"✕ Χάθηκε", 0, kText, "-", true}}},
               "lost");
  // The count 1234.4 is rounded and grouped in the text only.
  expect_cells(rows[1], {{1, {"202"}}, {2, {"601"}}, {4, {"1.234", 1234.4, kCount}}, {6, {"Απάντησε 203 - Γιώργος"}}},
               "answered elsewhere");
  // The string "true" is not the boolean, so the call reads as answered, by nobody named.
  expect_cells(rows[2], {{4, {"0", 0, kCount}}, {6, {"Απάντησε ", 0, kText, "-"}}}, "lost as a text");
  expect_cells(rows[3],
               {{0, {"", 0, kTime, ""}}, {1, {""}}, {2, {""}}, {3, {""}}, {4, {"0", 0, kCount}}, {5, {"0:00", 0, kDur}},
                {6, {"Απάντησε "}}},
               "no object");
}

TEST(CallRows, UnansweredQueueCallsAndTheirTally) {
  // The records cover both follow-ups together, each alone, null values and wrong types, because
  // the order in which they are tested decides both the last cell and the tally.
  Json calls = Json::parse(R"([
    {"t":"2026-03-02T14:07:00","linkedid":"5.5","queue":"600","caller":"2101234567","wait":3599.5,
     "cause":"ABANDON","rang":["201",202],
     "callback":{"t":"2026-03-05T09:15:00","ext":201,"answered":true},
     "later":{"t":"2026-03-05T10:00:00","agent":202}},
    {"queue":"601","cause":"EXITEMPTY","callback":{"t":"2026-03-05T09:15:00","ext":"201","answered":false}},
    {"cause":"abandon","callback":null,"later":{"t":"2026-03-05T10:00:00","agent":"202"}},
    {"cause":"EXITWITHTIMEOUT","rang":"201","callback":"x"},
    {"later":{"t":"χθες"}},
    {"callback":null,"later":null},
    "no object"
  ])");
  UnansweredTally tally;
  auto rows = build_unanswered_call_rows(compact(calls), kQueueNames, tally);
  ASSERT_EQ(rows.size(), 7u);
  for (const auto& r : rows) ASSERT_EQ(r.size(), 7u);
  // The callback wins over the later answer, and the call is tallied once, as called back.
  expect_cells(rows[0],
               {{0, {"Δευ 02/03 14:07", kMon1407, kTime, "5.5"}},
                {1, {"600 - Πωλήσεις", 0, kText, "-"}},
                {2, {"2101234567", 0, kText, "-"}},
                {3, {"1:00:00", 3599.5, kDur, "-"}},
                {4, {"Ο καλών έκλεισε", 0, kText, "-"}},
                {5, {"201, 202", 0, kText, "-"}},
                {6, {"↻ Επανάκληση 05/03 09:15 από 201", 0, kText, "-", false, true}}},
               "callback answered, also later");
  // A callback nobody answered gets a note in brackets but is still flagged good and tallied as
  // called back.
  expect_cells(rows[1],
               {{1, {"601"}}, {4, {"Τμήμα χωρίς διαθέσιμους agents"}},
                {6, {"↻ Επανάκληση 05/03 09:15 από 201 (δεν απάντησε)", 0, kText, "-", false, true}}},
               "callback not answered");
  // A null callback counts as absent, so the later answer is used.
  expect_cells(rows[2], {{4, {"Άγνωστο"}}, {6, {"✓ Ξανακάλεσε, απαντήθηκε 05/03 10:00 (202)", 0, kText, "-", false, true}}},
               "answered later");
  // The string "x" is not null and therefore counts as a callback, without time or extension and
  // not answered.
  expect_cells(rows[3],
               {{4, {"Λήξη χρόνου αναμονής"}}, {5, {""}},
                {6, {"↻ Επανάκληση  από  (δεν απάντησε)", 0, kText, "-", false, true}}},
               "callback not an object");
  expect_cells(rows[4], {{6, {"✓ Ξανακάλεσε, απαντήθηκε χθες ()", 0, kText, "-", false, true}}}, "later without agent");
  expect_cells(rows[5], {{6, {"✕ Δεν απαντήθηκε", 0, kText, "-", true}}}, "no contact");
  expect_cells(rows[6],
               {{0, {"", 0, kTime, ""}}, {1, {""}}, {2, {""}}, {3, {"0:00", 0, kDur}}, {4, {"Άγνωστο"}}, {5, {""}},
                {6, {"✕ Δεν απαντήθηκε", 0, kText, "-", true}}},
               "no object");
  // Records 1, 2 and 4 count as called back, 3 and 5 as answered later, 6 and 7 as no contact: 3 +
  // 2 + 2 = 7, one for each record.
  EXPECT_EQ(tally.called_back, 3u);
  EXPECT_EQ(tally.answered_later, 2u);
  EXPECT_EQ(tally.no_contact, 2u);

  // The tally adds to what it holds, and counts every record whatever a search later hides.
  build_unanswered_call_rows(compact(calls), kQueueNames, tally);
  // The same 7 records again on the same tally make 14; a builder that reset it first would leave
  // 7.
  EXPECT_EQ(tally.called_back + tally.answered_later + tally.no_contact, 14u);
}
