/*
 * Feeds small JSON replies and table rows to the functions that turn them into labels, number
 * series, column keys and view blocks, and checks each result element by element. JSON input is
 * parsed, packed with compact() and then read either whole or through references to its rows;
 * where such references are used later, the packed reply is held in a variable. Many inputs
 * contain wrong types, missing members or broken dates, to fix which text or number each of them
 * yields. The matrix test runs a chain in which each step depends on the one before: find the
 * active columns, widen them to the kept span, then cut headers, rows and totals with that same
 * index list.
 */
#include <gtest/gtest.h>

#include "compact_reply.h"

#include <gmock/gmock.h>

#include <limits>

#include "model/collectors.h"
#include "model/table_helpers.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

namespace {
Json rows(const char* text) { return Json::parse(text); }

// Returns references to the rows in array order. The rows stay in the passed reply, so callers
// hold it in a local variable while they use the list.
JsonRowRefs refs(const CompactJson& array) {
  JsonRowRefs out;
  for (JsonRef r : array.root()) out.push_back(r);
  return out;
}

// Builds on a text cell and then sets value and kind, so text and value are independent. A test
// can leave the text empty where the number alone matters.
NewCell value_cell(double v, std::string text = "") {
  NewCell c = text_cell(std::move(text));
  c.value = v;
  c.kind = CellKind::Count;
  return c;
}
}  // namespace

// A reply may be null, an object, a text or a number where a list is expected. Each collector then
// returns an empty list, the same as for an empty array.
TEST(Collectors, EmptyOrNonArrayInputGivesEmptyLists) {
  for (const Json& in : {Json::array(), Json(), Json::object(), Json("x"), Json(3)}) {
    EXPECT_THAT(collect_queue_ids(in), IsEmpty());
    EXPECT_THAT(collect_agent_ids(in), IsEmpty());
    EXPECT_THAT(collect_queue_names(compact(in)), IsEmpty());
    EXPECT_THAT(collect_dates(compact(in)), IsEmpty());
    EXPECT_THAT(collect_day_labels(compact(in)), IsEmpty());
    EXPECT_THAT(collect_hour_labels(compact(in)), IsEmpty());
    EXPECT_THAT(collect_group_labels(compact(in)), IsEmpty());
    EXPECT_THAT(collect_group_names(compact(in)), IsEmpty());
    EXPECT_THAT(collect_queue_labels(compact(in)), IsEmpty());
    EXPECT_THAT(series_answered(compact(in)), IsEmpty());
    EXPECT_THAT(series_unanswered(compact(in)), IsEmpty());
    EXPECT_THAT(series_outgoing_answered(compact(in)), IsEmpty());
    EXPECT_THAT(series_outgoing_unanswered(compact(in)), IsEmpty());
    EXPECT_THAT(collect_queue_list_names(compact(in), {}), IsEmpty());
    EXPECT_THAT(collect_dated_rows(compact(in)), IsEmpty());
    EXPECT_THAT(collect_named_queue_rows(compact(in)), IsEmpty());
  }
  // The collectors from here on take lists, keys or ranges instead of a reply, so their empty case
  // is an empty argument.
  EXPECT_THAT(collect_bucket_labels({}, TrafficGrouping::Month), IsEmpty());
  EXPECT_THAT(series_traffic_answered({}), IsEmpty());
  EXPECT_THAT(collect_traffic_keys({}), IsEmpty());
  EXPECT_THAT(collect_key_labels({}, compact(Json::object())), IsEmpty());
  EXPECT_THAT(collect_day_pairs({}), IsEmpty());
  // The hour range excludes its end, so equal bounds give nothing, and neither does an end before
  // the start.
  EXPECT_THAT(make_hour_labels(5, 5), IsEmpty());
  EXPECT_THAT(make_hour_labels(6, 2), IsEmpty());
  EXPECT_THAT(collect_map_keys({}), IsEmpty());
  EXPECT_THAT(collect_active_columns({}, 1, 25), IsEmpty());
  EXPECT_THAT(collect_answering_agents({}), IsEmpty());
  EXPECT_THAT(collect_first_column({}), IsEmpty());
}

TEST(Collectors, IdsAndNamesOfTheServerDescription) {
  Json queues = rows(R"([{"queue":"600","name":"Πωλήσεις"},{"queue":601},{"name":"χωρίς id"},7,
                         {"queue":"600","name":"Νέο"}])");
  // Ids come out sorted and without repeats, with the number 601 turned into text. Elements
  // without an id leave a single empty entry, not one each.
  EXPECT_THAT(collect_queue_ids(queues), ElementsAre("", "600", "601"));
  // The names, in contrast, keep one pair per element in input order, so 600 appears twice and the
  // bare 7 gives an empty pair.
  EXPECT_THAT(collect_queue_names(compact(queues)),
              ElementsAre(Pair("600", "Πωλήσεις"), Pair("601", ""), Pair("", "χωρίς id"), Pair("", ""), Pair("600", "Νέο")));
  EXPECT_THAT(collect_agent_ids(rows(R"([{"agent":"201"},{"agent":202},{"agent":"201"}])")), ElementsAre("201", "202"));
}

// One entry per row matters because labels and series are matched by position; dropping a bad row
// would shift all later ones.
TEST(Collectors, TextLabelsOfRowsKeepOneEntryPerRow) {
  // The second element is no object: every member reads as null, and it is still counted.
  Json r = rows(R"([{"date":"2026-01-05","hour":7.9,"ext":"600","name":"Πωλήσεις","queue":"700"},
                    "oops",
                    {"date":"05/01/2026","hour":"7","ext":601,"name":"","queue":701},
                    {"hour":-1},{"hour":100},{"hour":23}])");
  EXPECT_THAT(collect_dates(compact(r)), ElementsAre("2026-01-05", "", "05/01/2026", "", "", ""));
  // A valid date in year-month-day form becomes a short weekday with day and month. Other text
  // passes through unchanged, and a missing date stays empty.
  EXPECT_THAT(collect_day_labels(compact(r)), ElementsAre("Δευ 05/01", "", "05/01/2026", "", "", ""));
  // The fraction is cut off, so 7.9 gives "07". A text such as "7" is not read as a number and
  // counts as 0, like a missing hour. Values are padded to two digits but not limited to the hours
  // of a day, hence "-1" and "100".
  EXPECT_THAT(collect_hour_labels(compact(r)), ElementsAre("07", "00", "00", "-1", "100", "23"));
  // The separator stays even if id and name are both missing, so a bad row still gives a label
  // that is not empty. The queue labels below work alike but take the id from "queue" instead of
  // "ext".
  EXPECT_THAT(collect_group_labels(compact(r)), ElementsAre("600 - Πωλήσεις", " - ", "601 - ", " - ", " - ", " - "));
  EXPECT_THAT(collect_group_names(compact(r)), ElementsAre("600 Πωλήσεις", " ", "601 ", " ", " ", " "));
  EXPECT_THAT(collect_member_labels(compact(r)), ElementsAre("600 Πωλήσεις", " ", "601 ", " ", " ", " "));
  EXPECT_THAT(collect_queue_labels(compact(r)), ElementsAre("700 - Πωλήσεις", " - ", "701 - ", " - ", " - ", " - "));
}

// Texts, null, booleans and missing members read as 0, and so do all members of a row that is an
// array. The largest unsigned 64-bit value stays positive and does not wrap to a negative number.
TEST(Collectors, SeriesReadNumbersLeniently) {
  Json r = rows(R"([{"ans":3,"un":1.5,"out_n":10,"out_ans":4},
                    {"ans":"5","un":null,"out_n":6},
                    {"out_ans":2},
                    [],
                    {"ans":18446744073709551615,"un":-2,"out_n":true,"out_ans":false}])");
  EXPECT_THAT(series_answered(compact(r)), ElementsAre(3, 0, 0, 0, 18446744073709551615.0));
  EXPECT_THAT(series_unanswered(compact(r)), ElementsAre(1.5, 0, 0, 0, -2));
  EXPECT_THAT(series_outgoing_answered(compact(r)), ElementsAre(4, 0, 2, 0, 0));
  // These rows carry the outgoing count and the answered part, and the result is their difference:
  // 10-4 = 6. A missing member counts as 0 and nothing is raised to 0, so the third row gives 0-2
  // = -2.
  EXPECT_THAT(series_outgoing_unanswered(compact(r)), ElementsAre(6, 6, -2, 0, 0));
}

// Each row is labelled twice, for the chart and for the table, and both have to read the key alike
// even where the texts differ, as with short and full weekday names.
TEST(Collectors, TrafficBucketLabelsByGrouping) {
  struct Case {
    const char* row;
    TrafficGrouping grouping;
    const char* chart;  // collect_bucket_labels
    const char* table;  // format_group_key
  };
  // Hours cut off fractions, and a text counts as 0. Weekdays start at Monday with 0 and are
  // limited to 0..6, so 9 is Sunday and -3 Monday. Months take the year from the first four bytes
  // and the month from bytes 5 and 6, limited to 1..12: "00" gives January and "13" December. With
  // fewer than two bytes there, as in "2025-3", the month falls back to January.
  const Case cases[] = {
      {R"({"key":9})", TrafficGrouping::Hour, "09", "09:00–09:59"},
      {R"({"key":23})", TrafficGrouping::Hour, "23", "23:00–23:59"},
      {R"({"key":9.8})", TrafficGrouping::Hour, "09", "09:00–09:59"},
      {R"({"key":"9"})", TrafficGrouping::Hour, "00", "00:00–00:59"},
      {R"({})", TrafficGrouping::Hour, "00", "00:00–00:59"},
      {R"({"key":"2026-03-02"})", TrafficGrouping::Day, "Δευ 02/03", "Δευ 02/03"},
      {R"({"key":"2026-02-30"})", TrafficGrouping::Day, "2026-02-30", "2026-02-30"},
      {R"({"key":0})", TrafficGrouping::Weekday, "Δευ", "Δευτέρα"},
      {R"({"key":6})", TrafficGrouping::Weekday, "Κυρ", "Κυριακή"},
      {R"({"key":9})", TrafficGrouping::Weekday, "Κυρ", "Κυριακή"},
      {R"({"key":-3})", TrafficGrouping::Weekday, "Δευ", "Δευτέρα"},
      {R"({"key":"2"})", TrafficGrouping::Weekday, "Δευ", "Δευτέρα"},
      {R"("no object")", TrafficGrouping::Weekday, "Δευ", "Δευτέρα"},
      {R"({"key":"2025-03"})", TrafficGrouping::Month, "Μάρτιος 2025", "Μάρτιος 2025"},
      {R"({"key":"2025-12-01"})", TrafficGrouping::Month, "Δεκέμβριος 2025", "Δεκέμβριος 2025"},
      {R"({"key":"2025-3"})", TrafficGrouping::Month, "Ιανουάριος 2025", "Ιανουάριος 2025"},
      {R"({"key":"2025-00"})", TrafficGrouping::Month, "Ιανουάριος 2025", "Ιανουάριος 2025"},
      {R"({"key":"2025-13"})", TrafficGrouping::Month, "Δεκέμβριος 2025", "Δεκέμβριος 2025"},
      {R"({"key":"2025-+3"})", TrafficGrouping::Month, "Μάρτιος 2025", "Μάρτιος 2025"},
      {R"({"key":"2025-x3"})", TrafficGrouping::Month, "Ιανουάριος 2025", "Ιανουάριος 2025"},
      {R"({"key":""})", TrafficGrouping::Month, "Ιανουάριος ", "Ιανουάριος "},
      {R"({"key":"2025"})", TrafficGrouping::Month, "Ιανουάριος 2025", "Ιανουάριος 2025"},
      {R"({"key":202503})", TrafficGrouping::Month, "Ιανουάριος 2025", "Ιανουάριος 2025"},
      // Bytes 5 and 6 not whole characters, or the year cut inside a character.
      {R"({"key":"2025-αβ"})", TrafficGrouping::Month, "Ιανουάριος 2025", "Ιανουάριος 2025"},
      {R"({"key":"2025α03"})", TrafficGrouping::Month, "Ιανουάριος 2025", "Ιανουάριος 2025"},
      {R"({"key":"202α03"})", TrafficGrouping::Month, "Μάρτιος ", "Μάρτιος "},
  };
  for (const auto& c : cases) {
    // The row is wrapped in an array because the chart collector takes a list of rows, while the
    // table formatter gets the single row from the same packed reply.
    CompactJson one = compact(Json::array({Json::parse(c.row)}));
    EXPECT_THAT(collect_bucket_labels(refs(one), c.grouping), ElementsAre(c.chart)) << c.row;
    EXPECT_EQ(format_group_key(c.grouping, one.root()[0]), c.table) << c.row;
  }
}

TEST(Collectors, TrafficSeriesAndKeys) {
  CompactJson r = compact(rows(R"([{"key":3.7,"ans":4,"un":1},{"key":-2,"ans":"4"},{"key":30,"un":2.5},{"key":"5"}])"));
  JsonRowRefs used = refs(r);
  // Keys lose their fraction and are raised to 0 when negative: 3.7 gives 3 and -2 gives 0. There
  // is no upper limit, so 30 stays, and the text "5" counts as 0.
  EXPECT_THAT(collect_traffic_keys(used), ElementsAre(3u, 0u, 30u, 0u));
  EXPECT_THAT(series_traffic_answered(used), ElementsAre(4, 0, 0, 0));
  EXPECT_THAT(series_traffic_unanswered(used), ElementsAre(1, 0, 2.5, 0));
  // Only the rows passed in are read, in the order passed.
  JsonRowRefs cut{r.root()[2], r.root()[0]};
  EXPECT_THAT(collect_traffic_keys(cut), ElementsAre(30u, 3u));
}

TEST(Collectors, KeyAndQueueListLabels) {
  Json names = rows(R"({"201":"Μαρία","202":"","203":7})");
  // An id that is not found, or has an empty name, keeps the space after it. A name that is a
  // number is turned into text, which gives "203 7".
  EXPECT_THAT(collect_key_labels({"201", "202", "203", "204"}, compact(names)), ElementsAre("201 Μαρία", "202 ", "203 7", "204 "));
  // Names in an array cannot be looked up by id, so the label is the same as for an unknown id.
  EXPECT_THAT(collect_key_labels({"201"}, compact(Json::array({"Μαρία"}))), ElementsAre("201 "));

  QueueNames qn{{"600", "Πωλήσεις"}, {"601", ""}};
  // The number 600 is turned into text before the lookup and finds its name. An empty name and an
  // unknown id both give the bare id, without a separator, and null gives an empty text.
  EXPECT_THAT(collect_queue_list_names(compact(rows(R"(["600", 600, "601", "602", null])")), qn),
              ElementsAre("600 - Πωλήσεις", "600 - Πωλήσεις", "601", "602", ""));
}

TEST(Collectors, LabelledRowsPointIntoTheReply) {
  Json r = rows(R"([{"date":"2026-01-05","queue":"600","name":"Πωλήσεις"},
                    {"date":"2026-02-30","queue":"601","name":""},
                    {"date":"05/01/2026","queue":602},
                    {"date":"2026-1-5"},
                    8])");
  // Held in a variable because the collected rows refer to its elements and are compared with them
  // below.
  CompactJson kept = compact(r);
  auto dated = collect_dated_rows(kept);
  ASSERT_EQ(dated.size(), 5u);
  EXPECT_EQ(dated[0].first, "Δευτέρα 05/01/2026");
  // There is no 30 February, so the text is shown as it came instead of being moved to another
  // day. The same holds for a date without leading zeros.
  EXPECT_EQ(dated[1].first, "2026-02-30");
  EXPECT_EQ(dated[2].first, "05/01/2026");
  EXPECT_EQ(dated[3].first, "2026-1-5");
  EXPECT_EQ(dated[4].first, "");
  // same_as checks that the reference leads to the very element at that index, which is stronger
  // than finding equal contents in another row.
  for (std::size_t i = 0; i < dated.size(); ++i) EXPECT_TRUE(dated[i].second.same_as(kept.root()[i]));

  auto named = collect_named_queue_rows(kept);
  ASSERT_EQ(named.size(), 5u);
  EXPECT_EQ(named[0].first, "600 - Πωλήσεις");
  EXPECT_EQ(named[1].first, "601");  // the chart of the same rows shows "601 - "
  EXPECT_EQ(named[2].first, "602");
  EXPECT_EQ(named[4].first, "");
  for (std::size_t i = 0; i < named.size(); ++i) EXPECT_TRUE(named[i].second.same_as(kept.root()[i]));
}

TEST(Collectors, MatrixColumnKeys) {
  EXPECT_THAT(collect_day_pairs({"2026-01-05", "x"}), ElementsAre(Pair("2026-01-05", "Δευ 05/01"), Pair("x", "x")));
  // The end is excluded, so 0 to 24 gives the hours 0 to 23. The key is the plain number and the
  // label is padded: "9" goes with "09".
  auto hours = make_hour_labels(0, 24);
  ASSERT_EQ(hours.size(), 24u);
  EXPECT_THAT(hours.front(), Pair("0", "00"));
  EXPECT_THAT(hours[9], Pair("9", "09"));
  EXPECT_THAT(hours.back(), Pair("23", "23"));
  EXPECT_THAT(make_hour_labels(-1, 1), ElementsAre(Pair("-1", "-1"), Pair("0", "00")));
  QueueNames qn{{"9", "Εννιά"}, {"10", "Δέκα"}, {"100", ""}};
  // The keys are texts and sort by bytes, so "10" and "100" come before "9". The names are not
  // used; each key serves as its own label.
  EXPECT_THAT(collect_map_keys(qn), ElementsAre(Pair("10", "10"), Pair("100", "100"), Pair("9", "9")));
}

TEST(Collectors, MatrixTrimmingKeepsTheActiveSpan) {
  // Agent column, 24 hour columns, total column: activity at 9, 10 and 18.
  const std::size_t n = 26;
  std::vector<std::string> headers{"Εσωτερικό"};
  for (int h = 0; h < 24; ++h) headers.push_back(std::to_string(h));
  headers.push_back("Σύνολο");
  // Fills the row with zeros and then overwrites the listed columns. Each overwritten cell carries
  // its column index as text, so a moved cell can be told apart.
  auto row_with = [&](std::string label, std::vector<std::pair<std::size_t, double>> values) {
    NewRow r{text_cell(std::move(label))};
    for (std::size_t c = 1; c < n; ++c) r.push_back(value_cell(0));
    for (auto [c, v] : values) r[c] = value_cell(v, std::to_string(c));
    return r;
  };
  // Hour h is in column h+1. The -1 in column 3 has to be ignored, as just values above 0 count as
  // activity.
  TableRows body{row_with("201", {{9, 2}, {18, 1}, {25, 3}}), row_with("202", {{10, 4}, {3, -1}, {25, 4}})};
  TableRows totals{row_with("Σύνολο", {{9, 2}, {10, 4}, {18, 1}, {25, 7}})};

  // The range starts at 1 and excludes n-1, which leaves out the agent and total columns. Columns
  // active in different rows are merged in ascending order.
  auto active = collect_active_columns(body, 1, n - 1);
  EXPECT_THAT(active, ElementsAre(9u, 10u, 18u));
  // Reading front and back needs at least one active column. The result is column 0, the whole
  // span from 9 to 18 with its idle hours, and the last column, 25: 12 columns in all.
  auto kept = collect_kept_columns(active.front(), active.back(), n);
  EXPECT_THAT(kept, ElementsAre(0u, 9u, 10u, 11u, 12u, 13u, 14u, 15u, 16u, 17u, 18u, 25u));

  auto h = select_header_columns(kept, headers);
  // Column c holds hour c - 1.
  EXPECT_THAT(h, ElementsAre("Εσωτερικό", "8", "9", "10", "11", "12", "13", "14", "15", "16", "17", "Σύνολο"));
  NewRow r0 = select_row_columns(kept, body[0]);
  ASSERT_EQ(r0.size(), kept.size());
  EXPECT_EQ(r0[0].text, "201");
  // Positions now count within the kept list: 1 is old column 9, 10 is old column 18 and 11 is the
  // total column 25.
  EXPECT_EQ(r0[1].value, 2);
  EXPECT_EQ(r0[10].value, 1);
  EXPECT_EQ(r0[11].value, 3);
  NewRow t = select_totals_columns(kept, totals[0]);
  EXPECT_EQ(t[0].text, "Σύνολο");
  EXPECT_EQ(t[11].value, 7);

  // The total column is outside the range, so a matrix without hourly activity stays whole.
  TableRows idle{row_with("201", {{25, 5}})};
  EXPECT_THAT(collect_active_columns(idle, 1, n - 1), IsEmpty());
  // A single active column is both first and last, and it appears once between the label and total
  // columns.
  EXPECT_THAT(collect_kept_columns(4, 4, 6), ElementsAre(0u, 4u, 5u));
}

// Column 0 holds the label, column 1 the answered and column 2 the unanswered count.
TEST(Collectors, TableRowCollectorsForAgentsAndWaitCharts) {
  TableRows r{
      {text_cell("201"), value_cell(0), value_cell(5)},
      {text_cell("202"), value_cell(3), value_cell(1)},
      {text_cell("203"), value_cell(-1), value_cell(0)},
      {text_cell("204"), value_cell(2), value_cell(2.5)},
      {text_cell("205"), value_cell(std::numeric_limits<double>::quiet_NaN()), value_cell(0)},
  };
  // Rows need an answered count above 0, which rules out 0, -1 and NaN. Both agent collectors
  // apply the same condition, so their lists stay aligned: "202" goes with 3 and "204" with 2.
  EXPECT_THAT(collect_answering_agents(r), ElementsAre("202", "204"));
  EXPECT_THAT(collect_agent_answered(r), ElementsAre(3, 2));
  EXPECT_THAT(collect_first_column(r), ElementsAre("201", "202", "203", "204", "205"));
  // The wait collectors keep every row, including -1 and NaN. The elements are checked one by one
  // because NaN is not equal to itself and a comparison of the whole list would fail.
  auto answered = collect_wait_answered(r);
  ASSERT_EQ(answered.size(), 5u);
  EXPECT_EQ(answered[1], 3);
  EXPECT_EQ(answered[2], -1);
  EXPECT_THAT(collect_wait_unanswered(r), ElementsAre(5, 1, 0, 2.5, 0));
}

TEST(Collectors, BlocksInOrderWithOptionalBlock) {
  std::vector<ViewBlock> list{SectionBlock{"Α", ""}, NoteBlock{"Β"}};
  // The given list comes first, then the optional block, then the remaining arguments in order:
  // 2+1+2 = 5.
  auto with = collect_blocks(list, ViewBlock{NoteBlock{"Γ"}}, TableBlock{new_table("t", "", {})}, NoteBlock{"Δ"});
  ASSERT_EQ(with.size(), 5u);
  // std::get throws if the block is of another type, so these lines check the kind of each block
  // along with its content.
  EXPECT_EQ(std::get<SectionBlock>(with[0]).title, "Α");
  EXPECT_EQ(std::get<NoteBlock>(with[1]).text, "Β");
  EXPECT_EQ(std::get<NoteBlock>(with[2]).text, "Γ");
  EXPECT_EQ(std::get<TableBlock>(with[3]).table.id, "t");
  EXPECT_EQ(std::get<NoteBlock>(with[4]).text, "Δ");

  // An empty optional leaves no gap: just the two notes remain.
  auto without = collect_blocks({}, std::nullopt, NoteBlock{"x"}, NoteBlock{"y"});
  ASSERT_EQ(without.size(), 2u);
  EXPECT_EQ(std::get<NoteBlock>(without[1]).text, "y");
}

// Ids are turned into text and sorted by bytes, so "1000" comes before "600". A repeated id takes
// its last name, and a missing name is stored as empty text. Anything but an array gives an empty
// map.
TEST(Collectors, QueueNameMapInByteOrderLaterNamesWin) {
  QueueNames names = queue_names_of(compact(rows(R"([{"queue": "600", "name": "Α"}, {"queue": 1000, "name": "Β"},
                                             {"queue": "600", "name": "Γ"}, {"queue": "601"}])")));
  EXPECT_THAT(names, ElementsAre(Pair("1000", "Β"), Pair("600", "Γ"), Pair("601", "")));
  EXPECT_THAT(queue_names_of(compact(rows(R"({"queue": "600"})"))), IsEmpty());
  EXPECT_THAT(queue_names_of(compact(Json())), IsEmpty());
}
