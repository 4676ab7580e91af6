/*
 * Pins down how shift records turn from server JSON into table rows, an edit form and write
 * requests. Display is lenient: odd weekdays still get a day name and missing members show as
 * blanks. The form reads weekdays strictly, and its changes go into the same JSON record that
 * shift_save_write later sends whole, so the record carries the state from one step to the next.
 * Deleting goes through a question that holds the ready write, and it needs an integer id.
 */
#include <gtest/gtest.h>

#include "app/admin/shifts_page.h"

TEST(ShiftsPage, DayNames) {
  // Numbers lose their fraction and are held to 0..6, so 2.7 gives day 2, 9 and 1e30 give Sunday
  // and -3 gives Monday. Values that are not numbers, even the text "2", count as 0.
  const std::pair<const char*, const char*> cases[] = {
      {"0", "Δευ"},  {"1", "Τρι"},    {"2", "Τετ"},   {"3", "Πεμ"},   {"4", "Παρ"},  {"5", "Σαβ"},
      {"6", "Κυρ"},  {"9", "Κυρ"},    {"-3", "Δευ"},  {"2.7", "Τετ"}, {"-0.5", "Δευ"}, {R"("2")", "Δευ"},
      {"null", "Δευ"}, {"true", "Δευ"}, {"[3]", "Δευ"}, {"1e30", "Κυρ"},
  };
  for (const auto& [day, name] : cases) EXPECT_EQ(shift_day_name(Json::parse(day)), name) << day;
}

TEST(ShiftsPage, Rows) {
  struct Case {
    const char* item;
    const char* name;
    const char* hours;
    const char* days;
    std::optional<std::int64_t> id;
  };
  const Case cases[] = {
      {R"({"id":1,"name":"Πρωινή","start_time":"08:00","end_time":"16:00","weekdays":[0,1,2,3,4]})", "Πρωινή",
       "08:00 – 16:00", "Δευ, Τρι, Τετ, Πεμ, Παρ", 1},
      // Over midnight, and the days in the order they were ticked.
      {R"({"id":2,"name":"Νυχτερινή","start_time":"22:00","end_time":"06:00","weekdays":[0,1,3,4,2]})", "Νυχτερινή",
       "22:00 – 06:00", "Δευ, Τρι, Πεμ, Παρ, Τετ", 2},
      {R"({"id":3,"weekdays":[9,"2"]})", "", " – ", "Κυρ, Δευ", 3},
      {R"({"id":"4","weekdays":"0,1"})", "", " – ", "", {}},
      {R"({"name":"## %s ###x","start_time":800,"weekdays":[]})", "## %s ###x", "800 – ", "", {}},
  };
  for (const auto& c : cases) {
    auto rows = shift_rows(Json::array({Json::parse(c.item)}));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, c.name) << c.item;
    EXPECT_EQ(rows[0].hours, c.hours) << c.item;
    EXPECT_EQ(rows[0].days, c.days) << c.item;
    EXPECT_EQ(rows[0].id, c.id) << c.item;
  }
}

TEST(ShiftsPage, NewShiftAndItsBody) {
  Json r = new_shift_record();
  // Keys are dumped in sorted order, so the compared text does not depend on the order in which
  // members were set.
  EXPECT_EQ(r.dump(), R"({"end_time":"16:00","name":"","start_time":"08:00","weekdays":[0,1,2,3,4]})");
  EXPECT_FALSE(shift_delete_confirm(r)) << "a new shift has nothing to delete";
  for (int d = 0; d < 7; ++d) EXPECT_EQ(shift_day_ticked(r, d), d < 5) << d;

  // Unticking Wednesday and ticking it again puts it last.
  set_shift_day(r, 2, false);
  EXPECT_EQ(r["weekdays"].dump(), "[0,1,3,4]");
  set_shift_day(r, 2, true);
  EXPECT_EQ(r["weekdays"].dump(), "[0,1,3,4,2]");
  r["name"] = "Νυχτερινή";
  r["start_time"] = "22:00";
  r["end_time"] = "06:00";
  act::AdminWrite w = shift_save_write(r);
  EXPECT_EQ(w.path, "/shifts");
  EXPECT_EQ(w.body.dump(), R"({"end_time":"06:00","name":"Νυχτερινή","start_time":"22:00","weekdays":[0,1,3,4,2]})");
  EXPECT_EQ(w.reload, std::vector{AdminResource::Shifts});
}

TEST(ShiftsPage, WeekdayBoxesReadOnlyIntegers) {
  // 2.0 is held as a floating-point number, so day 2 counts as unticked here even though
  // shift_day_name would accept it.
  Json r = Json::parse(R"({"id":7,"weekdays":[0,"1",2.0,3,3,"x",null],"colour":"blue"})");
  EXPECT_TRUE(shift_day_ticked(r, 0));
  EXPECT_FALSE(shift_day_ticked(r, 1));
  EXPECT_FALSE(shift_day_ticked(r, 2));
  // A change writes back the integers alone; unticking removes every copy.
  set_shift_day(r, 3, false);
  EXPECT_EQ(r["weekdays"].dump(), "[0]");
  set_shift_day(r, 6, true);
  EXPECT_EQ(r["weekdays"].dump(), "[0,6]");
  Json none = Json::parse(R"({"weekdays":"all"})");
  EXPECT_FALSE(shift_day_ticked(none, 0));
  // Weekdays that are not a list read as no days, and the first tick replaces them with a fresh
  // list.
  set_shift_day(none, 4, true);
  EXPECT_EQ(none["weekdays"].dump(), "[4]");
  // Members the page does not show travel back to the server.
  EXPECT_EQ(shift_save_write(r).body.dump(), R"({"colour":"blue","id":7,"weekdays":[0,6]})");
}

TEST(ShiftsPage, DeleteAsksFirstAndNeverInventsAnId) {
  auto q = shift_delete_confirm(Json::parse(R"({"id":5,"name":"Πρωινή ##1"})"));
  ASSERT_TRUE(q);
  EXPECT_EQ(q->question, "Να διαγραφεί η βάρδια «Πρωινή ##1»;");
  EXPECT_EQ(q->write.kind, AdminWriteKind::Delete);
  EXPECT_EQ(q->write.path, "/shifts/delete");
  EXPECT_EQ(q->write.body.dump(), R"({"id":5})");
  EXPECT_EQ(q->write.reload, std::vector{AdminResource::Shifts});
  // 5.0 is refused just like the text "5": the id must be held as an integer before a delete is
  // offered.
  for (const char* r : {R"({})", R"({"id":null})", R"({"id":"5"})", R"({"id":5.0})"})
    EXPECT_FALSE(shift_delete_confirm(Json::parse(r))) << r;
}
