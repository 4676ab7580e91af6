/*
 * Checks the text and date helpers of model/format.h with tables of inputs and expected texts, one
 * test per helper or small family. Each table mixes plain values with the borders where a result
 * changes form, such as rounding into the next unit, a missing base or a number too large for 64
 * bits. The expected texts follow Greek habits: a dot between thousands, a comma before decimals
 * and the day before the month. The tests share no changing state and can run in any order. The
 * loops print the input on failure, so a broken case can be found without a name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/format.h"
#include "test_literals.h"

namespace {
const double kInf = std::numeric_limits<double>::infinity();
}  // namespace

TEST(JsonText, ByValueType) {
  struct Case {
    Json value;
    const char* expected;
  };
  // A string comes back without quotes or escapes, null becomes an empty text, and other values
  // read as compact JSON. A double keeps its fraction, so 12.0 differs from the integer 12, and
  // object keys come out sorted whatever their order in the source.
  const Case cases[] = {
      {Json(), ""},
      {Json("201"), "201"},
      {Json("a \"quoted\" text"), "a \"quoted\" text"},
      {Json(201), "201"},
      {Json(-7), "-7"},
      {Json(std::uint64_t{18446744073709551615u}), "18446744073709551615"},
      {Json(12.5), "12.5"},
      {Json(12.0), "12.0"},
      {Json(false), "false"},
      {Json::array({1, 2}), "[1,2]"},
      {Json::parse(R"({"b":"x","a":[null,true]})"), R"({"a":[null,true],"b":"x"})"},
  };
  for (const auto& c : cases) EXPECT_EQ(json_text(c.value), c.expected) << c.value.dump();
}

TEST(FmtCount, RoundsGroupsAndSaturates) {
  struct Case {
    double x;
    const char* expected;
  };
  // Halves go away from zero here: 2.5 gives 3 and -2.5 gives -3. A value that rounds to zero
  // loses its minus sign, and values outside the signed 64-bit range stop at its ends, which
  // avoids an undefined conversion from double.
  const Case cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1.000"},
      {1234567.4, "1.234.567"},
      {-1234, "-1.234"},
      {-999, "-999"},
      {100000, "100.000"},
      {0.5, "1"},
      {2.5, "3"},
      {-2.5, "-3"},
      {-0.4, "0"},
      {kNaN, "0"},
      {1e30, "9.223.372.036.854.775.807"},
      {-1e30, "-9.223.372.036.854.775.808"},
      {kInf, "9.223.372.036.854.775.807"},
  };
  for (const auto& c : cases) EXPECT_EQ(fmt_count(c.x), c.expected) << c.x;
}

TEST(FmtPercent, OneDecimalWithCommaOrDash) {
  struct Case {
    double a, b;
    const char* expected;
  };
  // The result is a / b * 100 with one decimal, so 1 of 8 gives 12,5%. A base of zero or below
  // gives a dash, negative zero included. Results above 100 or below 0 are not clamped.
  const Case cases[] = {
      {1, 3, "33,3%"},
      {1, 1, "100,0%"},
      {0, 5, "0,0%"},
      {1, 8, "12,5%"},
      {1, 16, "6,2%"},  // 6.25 is an exact tie: to even
      {2, 1, "200,0%"},
      {123456, 1, "12345600,0%"},  // no thousands groups
      {-1, 4, "-25,0%"},
      {5, 0, "–"},
      {5, -3, "–"},
      {5, -0.0, "–"},
  };
  for (const auto& c : cases) EXPECT_EQ(fmt_percent(c.a, c.b), c.expected) << c.a << "/" << c.b;
}

TEST(FmtPercent, NonFiniteResultsReadLikeAMissingBase) {
  EXPECT_EQ(fmt_percent(1, kNaN), "–");
  EXPECT_EQ(fmt_percent(kNaN, 4), "–");
  EXPECT_EQ(fmt_percent(kInf, 4), "–");
  EXPECT_EQ(fmt_percent(1, kInf), "0,0%");  // a finite result stays a figure
  // Both arguments are finite here, but the division overflows to infinity, so the result has to
  // be tested and not just the inputs.
  EXPECT_EQ(fmt_percent(1e308, 1e-10), "–");
  EXPECT_EQ(fmt_percent(-1e308, 1e-10), "–");
  EXPECT_EQ(fmt_decimal(kNaN), "–");
  EXPECT_EQ(fmt_decimal(-kInf), "–");
  // The largest finite results (309 integer digits) still fit.
  EXPECT_EQ(fmt_percent(1.7e306, 1).size(), 309u + 3u);
}

TEST(FmtDecimal, OneDecimalTiesToEven) {
  struct Case {
    double x;
    const char* expected;
  };
  // Unlike fmt_count, ties go to the even digit: 12.25 is exact in binary and gives 12,2. The
  // value 0.05 is no tie, as its nearest double lies slightly above it, and so it gives 0,1.
  const Case cases[] = {
      {1234.56, "1234,6"}, {12.25, "12,2"}, {3, "3,0"}, {-0.5, "-0,5"}, {0, "0,0"}, {0.05, "0,1"}, {2.5, "2,5"},
  };
  for (const auto& c : cases) EXPECT_EQ(fmt_decimal(c.x), c.expected) << c.x;
}

TEST(FmtDuration, MinutesAndHours) {
  struct Case {
    double s;
    const char* expected;
  };
  // Rounding to whole seconds comes before the split into units; otherwise 3599.5 could read
  // 59:60. The hour form starts at 3600 seconds, and values below zero or NaN read as zero. For
  // example, 151.25 rounds to 151, which is 2 minutes and 31 seconds.
  const Case cases[] = {
      {0, "0:00"},
      {5, "0:05"},
      {7, "0:07"},
      {754, "12:34"},
      {3599, "59:59"},
      {3599.5, "1:00:00"},  // rounds up into the hour form
      {3599.4, "59:59"},
      {59.5, "1:00"},
      {3600, "1:00:00"},
      {25 * 3600 + 61, "25:01:01"},  // no wrap at 24 hours
      {151.25, "2:31"},
      {0.5, "0:01"},
      {-0.4, "0:00"},
      {-30, "0:00"},
      {kNaN, "0:00"},
      {-kInf, "0:00"},
      {1e300, "2562047788015215:30:07"},  // saturates at the largest 64-bit count
  };
  for (const auto& c : cases) EXPECT_EQ(fmt_duration(c.s), c.expected) << c.s;
}

TEST(ParseDate, StrictWholeTextAndRealDays) {
  EXPECT_TRUE(parse_date("2024-03-05"));
  EXPECT_TRUE(parse_date("2024-02-29"));
  // Single digits, blanks at either end, trailing time and full-width digits are all refused, and
  // the day must exist in its year: 29 February passes for 2024 but not for 2023.
  for (const char* bad : {"2024-02-30", "2023-02-29", "2024-13-01", "2024-00-10", "2024-3-5", "2024-03-05 ",
                          " 2024-03-05", "2024-03-05T10:00:00", "05/03/2024", "", "２０２４-03-05"})
    EXPECT_FALSE(parse_date(bad)) << bad;
}

TEST(ParseDateTime, SeparatorAndFields) {
  auto t = parse_date_time("2024-03-05T14:07:09", 'T');
  // A failed parse has to stop the test here, since the lines below read through the optional.
  ASSERT_TRUE(t);
  EXPECT_EQ(t->hour, 14);
  EXPECT_EQ(t->minute, 7);
  EXPECT_EQ(t->second, 9);
  // The separator must be the one asked for, hours end at 23 and seconds at 59, so a leap second
  // is refused, and nothing may follow the seconds.
  for (const char* bad : {"2024-03-05 14:07:09", "2024-03-05T24:00:00", "2024-03-05T10:60:00", "2024-03-05T10:00:60",
                          "2024-03-05T14:07:09Z", "2024-03-05T14:07:09.5", "2024-03-05T14:07", "2024-02-30T10:00:00"})
    EXPECT_FALSE(parse_date_time(bad, 'T')) << bad;
}

TEST(SecondsSinceEpoch, NaiveCount) {
  // The fields are counted as they stand, with no time zone or daylight saving applied. 1 minute
  // and 40 seconds after the epoch gives 100, and times before 1970 are negative.
  EXPECT_EQ(seconds_since_epoch(*parse_date_time("1970-01-01 00:01:40", ' ')), 100);
  EXPECT_EQ(seconds_since_epoch(*parse_date_time("1969-12-31 23:59:59", ' ')), -1);
  EXPECT_EQ(seconds_since_epoch(*parse_date_time("2024-03-05 14:07:09", ' ')), 1709647629);
}

TEST(DateTexts, FormatsOrUnchanged) {
  struct Case {
    std::string (*fn)(std::string_view);
    const char* in;
    const char* expected;
  };
  // The two formatters expect different separators: fmt_datetime takes a blank and
  // fmt_short_datetime a "T". Text that does not parse comes back as it was, so odd input stays
  // readable instead of vanishing.
  const Case cases[] = {
      {fmt_datetime, "2024-03-05 14:07:09", "05/03/2024 14:07:09"},
      {fmt_datetime, "0999-01-02 03:04:05", "02/01/0999 03:04:05"},
      {fmt_datetime, "2024-03-05T14:07:09", "2024-03-05T14:07:09"},
      {fmt_datetime, "", ""},
      {fmt_short_datetime, "2024-03-05T14:07:09", "05/03 14:07"},
      {fmt_short_datetime, "2024-03-05 14:07:09", "2024-03-05 14:07:09"},
      {fmt_short_datetime, "2024-03-05T14:07:09+02:00", "2024-03-05T14:07:09+02:00"},
      {fmt_short_datetime, "2024-03-05T14:07:09.250", "2024-03-05T14:07:09.250"},
      {day_label, "2024-03-05", "Τρι 05/03"},
      {day_label, "2024-03-04", "Δευ 04/03"},
      {day_label, "2024-03-10", "Κυρ 10/03"},
      {day_label, "2024-02-30", "2024-02-30"},
      {day_label, "σήμερα", "σήμερα"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.fn(c.in), c.expected) << c.in;
}

TEST(WeekdayIndex, MondayFirst) {
  EXPECT_EQ(weekday_index(*parse_date("2024-03-04")), 0u);
  EXPECT_EQ(weekday_index(*parse_date("2024-03-10")), 6u);
  EXPECT_EQ(weekday_index(*parse_date("1970-01-01")), 3u);  // a Thursday
}

TEST(NormalizeNumber, GreekPrefixOnlyBeforeTenDigits) {
  struct Case {
    const char* in;
    const char* expected;
  };
  // Trimming comes first, then "+30" or "0030" is dropped if exactly ten digits and nothing else
  // remain. "+3021012345" would leave eight digits and so keeps its prefix, as does a number with
  // a blank or letter inside.
  const Case cases[] = {
      {"+302101234567", "2101234567"},
      {"  +302101234567\t", "2101234567"},
      {"00306912345678", "6912345678"},
      {"\u00a0 00306912345678\u2003", "6912345678"},  // Unicode blanks
      {"+3021012345", "+3021012345"},                   // eight digits
      {"+30 2101234567", "+30 2101234567"},             // blank inside
      {"+3021012345678", "+3021012345678"},             // eleven digits
      {"+30210123456x", "+30210123456x"},
      {"6912345678", "6912345678"},
      {"+442071234567", "+442071234567"},
      {"  201  ", "201"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(normalize_number(c.in), c.expected) << c.in;
}

TEST(TrimUnicode, BothEndsOnly) {
  EXPECT_EQ(trim_unicode("  a b  "), "a b");
  EXPECT_EQ(trim_unicode("\u00a0\u2003Πωλήσεις\u3000\n"), "Πωλήσεις");
  EXPECT_EQ(trim_unicode(" \t "), "");
  EXPECT_EQ(trim_unicode(""), "");
  // Invalid bytes are not white space and stay.
  EXPECT_EQ(trim_unicode(" \xff "), "\xff");
}

TEST(UpperWithoutAccents, LowerAccentsGoUpperStay) {
  struct Case {
    const char* in;
    const char* expected;
  };
  // Small letters lose their accent and diaeresis on the way up, but a capital that already has an
  // accent keeps it: "Άλφα" becomes "ΆΛΦΑ". Final and ordinary sigma both become "Σ".
  const Case cases[] = {
      {"Τμήμα πωλήσεων", "ΤΜΗΜΑ ΠΩΛΗΣΕΩΝ"},
      {"Άλφα", "ΆΛΦΑ"},
      {"Κίνηση", "ΚΙΝΗΣΗ"},
      {"αναφορές", "ΑΝΑΦΟΡΕΣ"},  // final sigma
      {"ΐ ΰ ϊ ϋ ώ", "Ι Υ Ι Υ Ω"},
      {"Agents", "AGENTS"},
  };
  for (const auto& c : cases) EXPECT_EQ(upper_without_accents(c.in), c.expected) << c.in;
}

TEST(NameTables, GreekNames) {
  // The weekday tables start with Monday at 0, the same order that weekday_index returns.
  EXPECT_EQ(WEEKDAY_SHORT[0], "Δευ");
  EXPECT_EQ(WEEKDAY_FULL[6], "Κυριακή");
  EXPECT_EQ(MONTH_NAMES[0], "Ιανουάριος");
  EXPECT_EQ(MONTH_NAMES[11], "Δεκέμβριος");
}

TEST(FmtTwoDigits, ZeroBeforeOneDigitOnly) {
  struct Case {
    std::int64_t v;
    const char* expected;
  };
  // Padding applies from 0 to 9; larger numbers are not cut and negative ones get no zero.
  const Case cases[] = {{0, "00"}, {7, "07"}, {9, "09"}, {10, "10"}, {100, "100"}, {-1, "-1"}, {-12, "-12"}};
  for (const auto& c : cases) EXPECT_EQ(fmt_two_digits(c.v), c.expected) << c.v;
  EXPECT_EQ(fmt_day_month_year(*parse_date("2026-01-05")), "05/01/2026");
  EXPECT_EQ(fmt_day_month_year(*parse_date("0005-12-31")), "31/12/0005");
}
