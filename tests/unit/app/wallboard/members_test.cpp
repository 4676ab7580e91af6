// The wallboard's members panel: merging by name, the order, the state and the row texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ctime>

#include "app/wallboard/members.h"
#include "test_env.h"

namespace {

// Binds each queue by reference, since the pointers must refer to elements of the given array and
// not to a loop copy that is gone by the time sorted_members reads them.
std::vector<MemberSummary> merged(const Json& queues) {
  std::vector<const Json*> refs;
  for (const auto& q : queues) refs.push_back(&q);
  return sorted_members(refs);
}

// The names alone, in row order, so one comparison checks both which rows exist and how they are
// sorted.
std::vector<std::string> member_names(const std::vector<MemberSummary>& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(r.name);
  return out;
}

// Local time is read in a fixed zone for the duration of a test.
class FixedZone {
 public:
  // The old value is copied before TZ is set, because the pointer from getenv may not survive the
  // change. tzset then makes the C library read the new zone.
  explicit FixedZone(const char* tz) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    test_env::set("TZ", tz);
    ::tzset();
  }
  // Puts the zone back even when a failed ASSERT leaves the test early.
  ~FixedZone() {
    if (old_)
      test_env::set("TZ", *old_);
    else
      test_env::unset("TZ");
    ::tzset();
  }

 private:
  // Empty when TZ was not set at all, which is restored by unsetting it and not by an empty value.
  std::optional<std::string> old_;
};

}  // namespace

// Member "101" is in two departments with conflicting fields. Counts and talk time are added up,
// the latest call and the earliest login win, and paused, in-call and dynamic hold if either entry
// says so. The name and state come from the first entry. Department 602 has no members and adds no
// row.
TEST(WallboardMembers, OneRowPerNameAcrossDepartments) {
  Json queues = Json::parse(R"([
    {"queue": "600", "members": [
      {"name": "101", "ext_name": "Μαρία", "state": "busy", "paused": true, "last_pause": 50,
       "today": {"ans": 3, "rna": 1, "talk": 100, "last": 900}, "last": 800, "login": 500},
      {"name": "102", "state": "idle"}]},
    {"queue": 601, "members": [
      {"name": "101", "ext_name": "Άλλη", "state": "unavailable", "paused": true, "reason": "Φαγητό",
       "last_pause": 70, "incall": true, "membership": "dynamic", "login": 300,
       "today": {"ans": 2.5, "rna": 2, "talk": 50, "last": 1000}}]},
    {"queue": "602"}
  ])");
  auto rows = merged(queues);
  ASSERT_EQ(member_names(rows), (std::vector<std::string>{"101", "102"}));
  const MemberSummary& m = rows[0];
  EXPECT_EQ(m.ext_name, "Μαρία");
  EXPECT_EQ(m.state, "busy") << "the first occurrence's state stays";
  // The second department's id is the number 601 in the reply and becomes text here.
  EXPECT_EQ(m.queues, (std::vector<std::string>{"600", "601"}));
  EXPECT_EQ(m.reason, "Φαγητό") << "the first paused occurrence had no reason";
  EXPECT_DOUBLE_EQ(m.last_pause, 70);
  EXPECT_DOUBLE_EQ(m.last, 1000);
  EXPECT_DOUBLE_EQ(m.login_time, 300);
  EXPECT_DOUBLE_EQ(m.ans, 5.5);
  EXPECT_DOUBLE_EQ(m.rna, 3);
  EXPECT_DOUBLE_EQ(m.talk, 150);
  EXPECT_TRUE(m.paused);
  EXPECT_TRUE(m.in_call);
  EXPECT_TRUE(m.dynamic);
  EXPECT_EQ(member_state_badge(m).label, "Σε παύση") << "busy is online, so the pause shows";

  // Listed twice by one department, the department is listed twice; missing member_names merge.
  rows = merged(Json::parse(R"([{"queue": "7", "members": [{"name": "5"}, {"name": "5"}, {}, {"name": null}]}])"));
  // A missing name and a null one both become the empty name, so those two entries share a row,
  // which sorts first as the shortest.
  ASSERT_EQ(member_names(rows), (std::vector<std::string>{"", "5"}));
  EXPECT_EQ(rows[1].queues, (std::vector<std::string>{"7", "7"}));
  EXPECT_EQ(rows[0].queues.size(), 2u);
}

// Comparing length before bytes puts "9" ahead of "10" without reading names as numbers. A member
// with no state counts as online, while "invalid" goes to the end with "unavailable".
TEST(WallboardMembers, OnlineFirstThenShorterNamesThenBytes) {
  auto rows = merged(Json::parse(R"([{"queue": "1", "members": [
    {"name": "1", "state": "unavailable"}, {"name": "100", "state": "idle"}, {"name": "abc", "state": "idle"},
    {"name": "10"}, {"name": "9", "state": "busy"}, {"name": "0", "state": "invalid"}, {"name": "Άν", "state": "idle"}]}])"));
  // "Άν" is four bytes; "abc" three.
  EXPECT_EQ(member_names(rows), (std::vector<std::string>{"9", "10", "100", "abc", "Άν", "0", "1"}));
  // Equal keys keep the order met.
  MemberSummary a{.name = "5"}, b{.name = "5", .ext_name = "b"};
  // Neither comes before the other although ext_name differs: it is no part of the order.
  EXPECT_FALSE(member_order_less(a, b));
  EXPECT_FALSE(member_order_less(b, a));
}

// The rows fix which fact wins when several hold: offline first, then paused, then ringing, then
// hold, and an idle member in a call shows the call. Any other state, even an empty one or "Idle"
// with a capital, reads as in a call.
TEST(WallboardMembers, StateOrder) {
  struct Case {
    const char* state;
    bool paused, in_call;
    const char* label;
    Rgb color;
  };
  const Case cases[] = {
      {"unavailable", true, true, "Εκτός σύνδεσης", {184, 183, 175}},
      {"invalid", false, false, "Εκτός σύνδεσης", {184, 183, 175}},
      {"ringing", true, false, "Σε παύση", {250, 178, 25}},
      {"ringing", false, true, "Κουδουνίζει", {235, 104, 52}},
      {"idle", false, true, "Σε κλήση", {208, 59, 59}},
      {"idle", false, false, "Διαθέσιμο", {12, 163, 12}},
      {"hold", false, true, "Σε αναμονή", {42, 120, 214}},
      {"busy", false, false, "Σε κλήση", {208, 59, 59}},
      {"inuse", false, false, "Σε κλήση", {208, 59, 59}},
      {"", false, false, "Σε κλήση", {208, 59, 59}},
      {"Idle", false, false, "Σε κλήση", {208, 59, 59}},
  };
  for (const auto& c : cases) {
    MemberSummary m{.state = c.state, .paused = c.paused, .in_call = c.in_call};
    EXPECT_EQ(member_state_badge(m), (MemberState{c.label, c.color})) << c.state << c.paused << c.in_call;
  }
}

// The first argument is the present and the second the moment looked back at. Units are cut and
// not rounded, so 3599 seconds is 59 minutes and 86399 is 23 hours. A moment still ahead reads as
// now, and 0 or less gives no text.
TEST(WallboardMembers, TimeAgoAtItsBoundaries) {
  const double t = 1'000'000;
  struct Case {
    double diff;
    const char* text;
  };
  const Case cases[] = {{-30, "τώρα"}, {0, "τώρα"}, {59, "τώρα"}, {60, "1′"}, {3599, "59′"},
                        {3600, "1ώ"},  {86399, "23ώ"}, {86400, "1 ημ."}, {3 * 86400 + 5, "3 ημ."}};
  for (const auto& c : cases) EXPECT_EQ(format_time_ago(t + c.diff, t), c.text) << c.diff;
  EXPECT_EQ(format_time_ago(t, 0), "");
  EXPECT_EQ(format_time_ago(t, -5), "");
}

TEST(WallboardMembers, ClockTimeInTheLocalZone) {
  // In a POSIX zone string the sign is reversed: -2 means two hours ahead of UTC.
  FixedZone zone("EET-2");  // UTC+2, no summer time
  const double t = 1767603600;  // 2026-01-05 09:00:00 UTC
  EXPECT_EQ(format_clock_time(t, false), "11:00");
  // Seconds are dropped, so 59.9 seconds later is still 11:00.
  EXPECT_EQ(format_clock_time(t + 59.9, true), "05/01 11:00");
  // 22:00 UTC is already midnight of the next day here, so this fails if the date is taken from
  // UTC.
  EXPECT_EQ(format_clock_time(t + 13 * 3600, true), "06/01 00:00");
  EXPECT_EQ(format_clock_time(0, true), "–");
  EXPECT_EQ(format_clock_time(-1, false), "–");
  // Too large for a calendar date, so it must end as a dash like a missing time.
  EXPECT_EQ(format_clock_time(1e300, false), "–") << "beyond the calendar";
}

TEST(WallboardMembers, RowTexts) {
  FixedZone zone("UTC0");
  const double now = 1767603600;  // 09:00
  // The times are set relative to now: the last call 2 minutes ago, the pause 75.5 seconds old and
  // shown rounded as 1:16, the login an hour back. Talk time 3725 is 1 hour, 2 minutes and 5
  // seconds. The reason is left empty to get the fallback text.
  MemberSummary m{.name = "101", .ext_name = "Μαρία", .queues = {"600", "601"}, .state = "idle",
                  .last = now - 120, .last_pause = now - 75.5, .login_time = now - 3600,
                  .ans = 1234, .rna = 2, .talk = 3725, .paused = true, .dynamic = true};
  MemberRow row = member_row(m, now);
  const char* expected[] = {"101 - Μαρία", "600, 601", "Σε παύση",   "–",        "1.234",      "2",
                            "1:02:05",     "08:58 (2′)", "χωρίς λόγο", "1:16", "05/01 08:00"};
  for (std::size_t i = 0; i < 11; ++i) EXPECT_EQ(row.cells[i].text, expected[i]) << i;
  EXPECT_FALSE(row.offline);
  // Missed calls above zero are coloured; the name cell has no colour of its own.
  EXPECT_EQ(row.cells[5].color, (Rgb{179, 58, 15}));
  EXPECT_FALSE(row.cells[0].color);
  EXPECT_EQ(row.dot, (Rgb{250, 178, 25}));

  // Static, not paused, no last call, a pause in the future and an offline row.
  MemberSummary s{.name = "9", .state = "unavailable", .last_pause = now + 50, .login_time = now, .rna = 2,
                  .talk = 59.5, .paused = false, .in_call = true};
  row = member_row(s, now);
  // The in-call cell still says yes for an offline member. Talk time 59.5 rounds up to a full
  // minute, and a static member gets a fixed word in the last column even with a login time set.
  const char* expected_s[] = {"9", "", "Εκτός σύνδεσης", "Ναι", "0", "2", "1:00", "–", "–", "–", "μόνιμο"};
  for (std::size_t i = 0; i < 11; ++i) EXPECT_EQ(row.cells[i].text, expected_s[i]) << i;
  EXPECT_TRUE(row.offline);
  // Grey covers the whole offline row, including the missed count of 2 that is coloured in an
  // online one. The dot keeps the colour of the offline state.
  for (const auto& c : row.cells) EXPECT_EQ(c.color, (Rgb{137, 135, 129}));
  EXPECT_EQ(row.dot, (Rgb{184, 183, 175}));

  // Paused with a pause start ahead of the clock, and a dynamic member who never logged in.
  s.paused = true;
  s.state = "idle";
  s.reason = "Διάλειμμα";
  s.dynamic = true;
  s.login_time = 0;
  row = member_row(s, now);
  EXPECT_EQ(row.cells[8].text, "Διάλειμμα");
  // The pause starts 50 seconds after now, and the negative length is shown as zero.
  EXPECT_EQ(row.cells[9].text, "0:00");
  EXPECT_EQ(row.cells[10].text, "–");
  // A paused member whose pause start is missing.
  s.last_pause = 0;
  EXPECT_EQ(member_row(s, now).cells[9].text, "–");
}

// The measuring function is passed in, so the widths can be checked without a font.
TEST(WallboardMembers, EachColumnAsWideAsItsWidestText) {
  // One unit a byte: every header and cell is measured, the widest of each column wins, and
  // the state column's texts carry the dot and its gap.
  const auto bytes = [](std::string_view t) { return static_cast<float>(t.size()); };
  // With no rows the headers alone set the widths, and the state header gets no room for a dot.
  const std::array<float, 11> headers_only = member_column_widths({}, bytes);
  for (std::size_t c = 0; c < 11; ++c) EXPECT_FLOAT_EQ(headers_only[c], MEMBER_HEADERS[c].size()) << c;

  const double now = 1767603600;
  MemberSummary short_one{.name = "9", .state = "idle"};
  // Ringing but paused, so its state text is the pause label, which is shorter than the idle
  // member's.
  MemberSummary long_one{.name = "1001", .ext_name = "Αικατερίνη Παπαδοπούλου", .queues = {"600", "601", "1000"},
                         .state = "ringing", .reason = "Εκπαίδευση νέων συναδέλφων", .paused = true};
  const std::vector<MemberRow> rows{member_row(short_one, now), member_row(long_one, now)};
  const std::array<float, 11> w = member_column_widths(rows, bytes);
  for (std::size_t c = 0; c < 11; ++c) {
    float widest = static_cast<float>(MEMBER_HEADERS[c].size());
    for (const MemberRow& r : rows)
      widest = std::max(widest, static_cast<float>(r.cells[c].text.size()) +
                                    (c == MEMBER_STATE_COLUMN ? MEMBER_DOT_SIZE + MEMBER_DOT_GAP : 0));
    EXPECT_FLOAT_EQ(w[c], widest) << c;
  }
  // The long texts widen their own columns only.
  EXPECT_FLOAT_EQ(w[0], std::string_view("1001 - Αικατερίνη Παπαδοπούλου").size());
  EXPECT_FLOAT_EQ(w[8], std::string_view("Εκπαίδευση νέων συναδέλφων").size());
  // 18 bytes for nine Greek letters, plus 16 for the dot and its gap.
  EXPECT_FLOAT_EQ(w[2], std::string_view("Διαθέσιμο").size() + 16);
  // Both rows hold only a dash here, so the header stays the widest.
  EXPECT_FLOAT_EQ(w[3], MEMBER_HEADERS[3].size());
}
