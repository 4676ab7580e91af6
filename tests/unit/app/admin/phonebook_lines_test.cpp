/*
 * Pins the exact text of two kinds of phonebook output: error lines built from two label-and-error
 * pairs, and sample lines built from a JSON array. Whole strings are compared in order, so
 * changing a marker, a space or the sequence fails a test. The tests share no state.
 */
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include "app/admin/phonebook_lines.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(PhonebookErrorLines, OneLinePerPresentErrorInOrder) {
  // A default Json() is null and means no error, so that pair adds no line.
  EXPECT_THAT(collect_phonebook_error_lines({"MS-SQL", Json()}, {"CSV", Json()}), IsEmpty());
  EXPECT_THAT(collect_phonebook_error_lines({"MS-SQL", Json("login failed")}, {"CSV", Json()}),
              ElementsAre("✗ MS-SQL: login failed"));
  EXPECT_THAT(collect_phonebook_error_lines({"MySQL", Json()}, {"CSV", Json("no file")}), ElementsAre("✗ CSV: no file"));
  EXPECT_THAT(collect_phonebook_error_lines({"MS-SQL", Json("a")}, {"CSV", Json("b")}),
              ElementsAre("✗ MS-SQL: a", "✗ CSV: b"));
  // Present but not text: the display text.
  EXPECT_THAT(collect_phonebook_error_lines({"CSV", Json(false)}, {"CSV", Json(5)}),
              ElementsAre("✗ CSV: false", "✗ CSV: 5"));
  // An empty string still counts as present: the label is printed with nothing after it.
  EXPECT_THAT(collect_phonebook_error_lines({"CSV", Json("")}, {"CSV", Json()}), ElementsAre("✗ CSV: "));
}

TEST(PhonebookErrorLines, LeadingSourcePrefixesRemoved) {
  struct Case {
    const char* message;
    const char* shown;
  };
  const Case cases[] = {
      {"MS-SQL: MS-SQL: timeout", "timeout"},
      {"MySQL: MySQL: denied", "denied"},
      {"MS-SQL: MySQL: both", "both"},
      // The MS-SQL prefixes go first, so one after a MySQL prefix stays.
      {"MySQL: MS-SQL: order", "MS-SQL: order"},
      {"error MS-SQL: inside", "error MS-SQL: inside"},
      {"MS-SQL:no blank", "MS-SQL:no blank"},
      {"MS-SQL: ", ""},
  };
  // The label matches neither prefix, so stripping depends on the message text alone.
  for (const auto& c : cases)
    EXPECT_THAT(collect_phonebook_error_lines({"Βάση", Json(c.message)}, {"CSV", Json()}),
                ElementsAre(std::string("✗ Βάση: ") + c.shown))
        << c.message;
}

TEST(PhonebookSampleLines, NumberArrowNamePerItem) {
  // A numeric 201 prints as text, a missing field becomes empty, and the non-object 7 still yields
  // a bare arrow, keeping one line per item.
  Json items = Json::parse(R"([{"number":"2101234567","name":"Παπαδόπουλος"},{"number":201},{"name":"Μόνο όνομα"},7])");
  EXPECT_THAT(collect_phonebook_sample_lines(items),
              ElementsAre("2101234567 → Παπαδόπουλος", "201 → ", " → Μόνο όνομα", " → "));
  EXPECT_THAT(collect_phonebook_sample_lines(Json::array()), IsEmpty());
  EXPECT_THAT(collect_phonebook_sample_lines(Json()), IsEmpty());
  Json many = Json::array();
  for (int i = 0; i < 250; ++i) many.push_back({{"number", i}, {"name", "x"}});
  EXPECT_EQ(collect_phonebook_sample_lines(many).size(), 250u);  // no limit
}
