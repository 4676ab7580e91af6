// The Outlook script: its encoding for -EncodedCommand decoded by a reader of our own
// choosing (Python's base64 and UTF-16 codecs) against the fixture, its arguments and
// variables, and what each exit code leads to.
#include <gtest/gtest.h>

#include <fstream>

#include "app/export/outlook_script.h"
#include "python_peer.h"

TEST(OutlookScript, EncodedCommandDecodesToTheFixture) {
  // Binary mode keeps the line feeds as they are on Windows, where text mode would hide a carriage
  // return in the fixture.
  std::ifstream in(std::string(ORVANTA_TESTS_DIR) + "/fixtures/outlook_script.ps1", std::ios::binary);
  const std::string fixture((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A fixture that could not be opened reads as empty, so this also catches a wrong path.
  ASSERT_FALSE(fixture.empty());
  if (peer::kAvailable) {
    auto decoded = peer::run({peer::script("decode_encoded_command.py"), encoded_outlook_script()});
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, fixture);  // no byte-order mark, nothing else
  }
  EXPECT_EQ(std::string(outlook_script()), fixture);

  // Twelve lines, each ended by a line feed, the first empty.
  std::string script(outlook_script());
  EXPECT_EQ(std::count(script.begin(), script.end(), '\n'), 12);
  EXPECT_EQ(script.front(), '\n');
  EXPECT_EQ(script.back(), '\n');
  // The encoded script travels as a single argument, so it must hold no line break or space.
  EXPECT_EQ(encoded_outlook_script().find_first_of("\r\n "), std::string::npos);
}

TEST(OutlookScript, ArgumentsAndVariables) {
  EXPECT_EQ(outlook_script_args(), (std::vector<std::string>{"-NoProfile", "-NonInteractive", "-ExecutionPolicy", "Bypass",
                                                             "-EncodedCommand", encoded_outlook_script()}));
  // Quotes, $(x) and markup must arrive unchanged: the values go through environment variables and
  // are not part of the command text.
  auto env = outlook_script_env("Σύνοψη · $(x) \"'", "<b>&</b>", {"C:\\T\\a.pdf", "C:\\T\\a.xlsx"});
  EXPECT_EQ(env, (std::map<std::string, std::string>{{"OV_SUBJECT", "Σύνοψη · $(x) \"'"},
                                                     {"OV_BODY", "<b>&</b>"},
                                                     {"OV_FILES", "C:\\T\\a.pdf|C:\\T\\a.xlsx"}}));
  // A single file has no separator, and an empty list still sets the variable, to an empty text;
  // at() would throw if the key were left out.
  EXPECT_EQ(outlook_script_env("", "", {"one"}).at("OV_FILES"), "one");
  EXPECT_EQ(outlook_script_env("", "", {}).at("OV_FILES"), "");
}

TEST(OutlookScript, ExitCodes) {
  struct Case {
    const char* what;
    bool available, started;
    int code;
    ScriptVerdict verdict;
    bool fallback, failed;
  };
  // Availability is looked at first, then whether it started, and only then the code. So code 0
  // means Opened in the first row but NotStarted or NotFound in the last two. Codes without a
  // meaning of their own, here 1 and 255, count as NotDisplayed.
  const Case cases[] = {
      {"opened", true, true, 0, ScriptVerdict::Opened, false, false},
      {"no Outlook", true, true, 3, ScriptVerdict::NotFound, true, false},
      {"failed before the window", true, true, 4, ScriptVerdict::NotDisplayed, true, false},
      {"failed after the window", true, true, 5, ScriptVerdict::BodyNotFilled, false, true},
      {"PowerShell's own failure", true, true, 1, ScriptVerdict::NotDisplayed, true, false},
      {"stopped", true, true, 255, ScriptVerdict::NotDisplayed, true, false},
      {"not started", true, false, 0, ScriptVerdict::NotStarted, false, true},
      {"no PowerShell here", false, false, 0, ScriptVerdict::NotFound, true, false},
  };
  for (const Case& c : cases) {
    ScriptVerdict v = script_verdict(c.available, c.started, c.code);
    EXPECT_EQ(v, c.verdict) << c.what;
    const VerdictRule& rule = verdict_rule(v);
    // The rule found must be the verdict's own, which catches a table whose rows are out of step
    // with the enum.
    EXPECT_EQ(rule.verdict, v) << c.what;
    EXPECT_EQ(rule.fallback, c.fallback) << c.what;
    EXPECT_EQ(rule.failed, c.failed) << c.what;
  }
  // Only a missing Outlook says so.
  for (ScriptVerdict v : {ScriptVerdict::Opened, ScriptVerdict::NotDisplayed, ScriptVerdict::BodyNotFilled})
    EXPECT_EQ(std::string(verdict_rule(v).text).find("δεν βρέθηκε"), std::string::npos);
  EXPECT_NE(std::string(verdict_rule(ScriptVerdict::NotFound).text).find("δεν βρέθηκε"), std::string::npos);
  EXPECT_TRUE(verdict_rule(ScriptVerdict::NotStarted).text.empty());  // the system's text is shown
}
