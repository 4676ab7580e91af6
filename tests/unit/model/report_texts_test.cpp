/*
 * Checks the texts that describe reports, the reading of the default service level and the cell
 * for a call's time. Each test runs a table of inputs through one function, with malformed input
 * beside good input. The functions answer bad input with a fallback, not an error: a dash for an
 * unknown title, 20 for an unreadable level, the original text for an unreadable time.
 */
#include <gtest/gtest.h>

#include "model/report_texts.h"

TEST(LookupReportTitle, ExactKeys) {
  struct Case {
    const char* key;
    const char* title;
  };
  // Keys are matched exactly, so a capital letter or a trailing blank already gives the dash.
  const Case cases[] = {
      {"dashboard", "Πίνακας ελέγχου"},   {"summary", "Σύνοψη"},
      {"by_queue", "Ανά τμήμα"},          {"by_agent", "Ανά agent"},
      {"service_level", "Επίπεδο εξυπηρέτησης"}, {"unanswered", "Αναπάντητοι καλούντες"},
      {"traffic", "Κίνηση"},              {"answered_list", "Απαντημένες κλήσεις"},
      {"lost_by_agent", "Χαμένες ανά agent"}, {"direct", "Απευθείας εισερχόμενες"},
      {"outgoing", "Εξερχόμενες"},        {"agent_pauses", "Παύσεις agents"},
      {"ringgroups", "Ομάδες κλήσης"},    {"Summary", "–"},
      {"", "–"},                          {"summary ", "–"},
  };
  for (const auto& c : cases) EXPECT_EQ(lookup_report_title(c.key), c.title) << c.key;
}

TEST(DescribeSavedReport, SubViewsByTheirPageTitles) {
  struct Case {
    const char* saved;
    const char* expected;
  };
  // The view counts for ringgroups and unanswered, and just for the values each type knows:
  // "missed" renames a ringgroups report but leaves unanswered at its own title. An unknown,
  // missing or non-string view falls back to the title of the type.
  const Case cases[] = {
      {R"({"type":"ringgroups","params":{"view":"members"}})", "Ανά μέλος ομάδας"},
      {R"({"type":"ringgroups","params":{"view":"calls"}})", "Κλήσεις ομάδων"},
      {R"({"type":"ringgroups","params":{"view":"missed"}})", "Αναπάντητοι (ομάδες)"},
      {R"({"type":"ringgroups","params":{}})", "Σύνοψη ομάδων"},
      {R"({"type":"ringgroups","params":{"view":"Members"}})", "Σύνοψη ομάδων"},
      {R"({"type":"ringgroups"})", "Σύνοψη ομάδων"},
      {R"({"type":"unanswered","params":{"view":"calls"}})", "Αναπάντητες κλήσεις"},
      {R"({"type":"unanswered","params":{"view":"missed"}})", "Αναπάντητοι καλούντες"},
      {R"({"type":"unanswered","params":{"view":["calls"]}})", "Αναπάντητοι καλούντες"},
      {R"({"type":"traffic","params":{"view":"calls"}})", "Κίνηση"},
      {R"({"params":{"view":"calls"}})", "–"},
      {R"({"type":7})", "–"},
      {"null", "–"},
  };
  for (const auto& c : cases) EXPECT_EQ(describe_saved_report(Json::parse(c.saved)), c.expected) << c.saved;
}

TEST(ReadDefaultServiceLevel, IntegerOrIntegerText) {
  struct Case {
    const char* meta;
    std::int64_t expected;
  };
  // Text may have one leading sign and then digits, with no blanks, and must fit in 64 signed
  // bits; 9223372036854775808 is one too large and gives 20. A JSON number must be an integer, so
  // 25.0 is refused too. Zero and negative values pass unchanged, so callers cannot count on a
  // positive level.
  const Case cases[] = {
      {R"({"settings":{"default_sl":"25"}})", 25},
      {R"({"settings":{"default_sl":25}})", 25},
      {R"({"settings":{"default_sl":"+25"}})", 25},
      {R"({"settings":{"default_sl":"0"}})", 0},
      {R"({"settings":{"default_sl":"-5"}})", -5},
      {R"({"settings":{"default_sl":-5}})", -5},
      {R"({"settings":{"default_sl":"-9223372036854775808"}})", INT64_MIN},
      {R"({"settings":{"default_sl":"9223372036854775808"}})", 20},  // out of range
      {R"({"settings":{"default_sl":9223372036854775807}})", INT64_MAX},
      {R"({"settings":{"default_sl":9223372036854775808}})", 20},
      {R"({"settings":{"default_sl":" 25"}})", 20},
      {R"({"settings":{"default_sl":"25 "}})", 20},
      {R"({"settings":{"default_sl":"+-25"}})", 20},
      {R"({"settings":{"default_sl":"+"}})", 20},
      {R"({"settings":{"default_sl":25.0}})", 20},
      {R"({"settings":{"default_sl":"είκοσι"}})", 20},
      {R"({"settings":{"default_sl":true}})", 20},
      {R"({"settings":{}})", 20},
      {R"({"settings":"25"})", 20},
      {R"({})", 20},
      {"null", 20},
  };
  for (const auto& c : cases) EXPECT_EQ(read_default_service_level(Json::parse(c.meta)), c.expected) << c.meta;
}

TEST(FormatCallTime, WeekdayDateAndSeconds) {
  struct Case {
    const char* in;
    const char* text;
    double value;
  };
  // The seconds are left out of the text but kept in the value, which reads the time without a
  // zone shift: one minute and forty seconds into 1970 gives 100. A blank instead of T, a trailing
  // Z or 30 February makes the input come back unchanged with value 0.
  const Case cases[] = {
      {"2026-12-14T09:05:59", "Δευ 14/12 09:05", 1797239159},
      {"2024-03-05T14:07:09", "Τρι 05/03 14:07", 1709647629},
      {"1970-01-01T00:01:40", "Πεμ 01/01 00:01", 100},
      {"2026-12-14 09:05:59", "2026-12-14 09:05:59", 0},
      {"2026-12-14T09:05:59Z", "2026-12-14T09:05:59Z", 0},
      {"2026-02-30T09:05:59", "2026-02-30T09:05:59", 0},
      {"", "", 0},
  };
  for (const auto& c : cases) {
    NewCell cell = format_call_time(c.in);
    EXPECT_EQ(cell.text, c.text) << c.in;
    EXPECT_EQ(cell.value, c.value) << c.in;
    // The kind is Timestamp even when the text could not be read, so a column keeps one kind
    // throughout.
    EXPECT_EQ(cell.kind, CellKind::Timestamp);
    EXPECT_FALSE(cell.link);
    EXPECT_FALSE(cell.bad || cell.good);
  }
}
