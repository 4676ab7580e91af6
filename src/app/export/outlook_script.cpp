/*
 * Holds the script that drives Outlook and translates its run into the worker's next step. The
 * mail's data travel in environment variables, so the encoded script is the same for every mail
 * and needs no escaping of subject, body or paths. On the way back, script_verdict turns the
 * process outcome into a verdict and verdict_rule looks up what follows from it. The exit numbers
 * in kScript and in kExitRules must change together, as must the variable names in kScript and
 * outlook_script_env.
 */
#include "app/export/outlook_script.h"

#include <array>

#include "app/export/base64.h"

namespace {
// Every line ends with "\n"; the first is empty. $shown tells a failure before the
// message window from one after it.
constexpr std::string_view kScript =
    "\n"
    "$ErrorActionPreference = 'Stop'\n"
    "try { $o = New-Object -ComObject Outlook.Application } catch { exit 3 }\n"
    "$shown = $false\n"
    "try {\n"
    "  $m = $o.CreateItem(0); $m.Subject = $env:OV_SUBJECT\n"
    "  foreach ($f in ($env:OV_FILES -split '\\|')) { if ($f) { [void]$m.Attachments.Add($f) } }\n"
    "  $m.Display($false); $shown = $true\n"
    "  $sig = $m.HTMLBody\n"
    "  $m.HTMLBody = $env:OV_BODY + $sig\n"
    "} catch { if ($shown) { exit 5 } else { exit 4 } }\n"
    "exit 0\n";

struct ExitRule {
  int code;
  ScriptVerdict verdict;
};
constexpr std::array<ExitRule, 4> kExitRules{{
    {0, ScriptVerdict::Opened},
    {3, ScriptVerdict::NotFound},
    {4, ScriptVerdict::NotDisplayed},
    {5, ScriptVerdict::BodyNotFilled},
}};

// The UTF-16LE bytes of a UTF-8 text (the script is ASCII, but stay exact).
std::string utf16le(std::string_view s) {
  std::string out;
  std::size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
    cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
    // Each continuation byte adds six bits: CE B1 starts as 0x0E and becomes 0x0E << 6 | 0x31 =
    // 0x3B1.
    for (std::size_t k = 1; k < n && i + k < s.size(); ++k) cp = cp << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += n;
    // Writes the low byte first, as little-endian needs: "A" becomes 41 00.
    auto unit = [&](char32_t u) {
      out += static_cast<char>(u & 0xFF);
      out += static_cast<char>(u >> 8 & 0xFF);
    };
    // Above U+FFFF a character needs a surrogate pair. U+1F600 leaves 0xF600, which splits into
    // D83D and DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      unit(0xD800 + (cp >> 10));
      unit(0xDC00 + (cp & 0x3FF));
    } else {
      unit(cp);
    }
  }
  return out;
}
}  // namespace

std::string_view outlook_script() { return kScript; }

std::string encoded_outlook_script() { return encode_base64(utf16le(kScript)); }

std::vector<std::string> outlook_script_args() {
  // Base64 has no spaces or quotes, so the script passes through the command line unchanged.
  // -EncodedCommand comes last with the script as its value.
  return {"-NoProfile", "-NonInteractive", "-ExecutionPolicy", "Bypass", "-EncodedCommand", encoded_outlook_script()};
}

std::map<std::string, std::string> outlook_script_env(const std::string& subject, const std::string& html_body,
                                                      const std::vector<std::string>& attachments) {
  // The script splits at the same "|", a character Windows does not allow in file names, so no
  // path is cut in two.
  std::string files;
  for (std::size_t i = 0; i < attachments.size(); ++i) {
    if (i) files += '|';
    files += attachments[i];
  }
  return {{"OV_SUBJECT", subject}, {"OV_BODY", html_body}, {"OV_FILES", files}};
}

// The order of the tests matters: the exit code means something only once the process is known to
// have run. PowerShell's own exit code 1, for example, matches no rule and ends as NotDisplayed,
// which leads to the .eml.
ScriptVerdict script_verdict(bool available, bool started, int exit_code) {
  if (!available) return ScriptVerdict::NotFound;
  if (!started) return ScriptVerdict::NotStarted;
  for (const ExitRule& r : kExitRules)
    if (r.code == exit_code) return r.verdict;
  // PowerShell itself failed (or was stopped): nothing says a draft is open.
  return ScriptVerdict::NotDisplayed;
}

const VerdictRule& verdict_rule(ScriptVerdict v) {
  // Static because the function returns a reference into the table, which must outlive the call.
  static const std::array<VerdictRule, 5> rules{{
      {ScriptVerdict::Opened, false, false,
       "Άνοιξε νέο μήνυμα στο Outlook με συνημμένη την αναφορά. Συμπληρώστε παραλήπτες και πατήστε Αποστολή."},
      {ScriptVerdict::NotFound, true, false,
       "Το Outlook (κλασικό) δεν βρέθηκε· άνοιξε πρόχειρο μήνυμα (.eml) με το προεπιλεγμένο πρόγραμμα email."},
      {ScriptVerdict::NotDisplayed, true, false,
       "Το Outlook δεν άνοιξε νέο μήνυμα· άνοιξε πρόχειρο μήνυμα (.eml) με το προεπιλεγμένο πρόγραμμα email."},
      {ScriptVerdict::BodyNotFilled, false, true,
       "άνοιξε νέο μήνυμα με τα συνημμένα, αλλά το κείμενό του δεν συμπληρώθηκε"},
      {ScriptVerdict::NotStarted, false, true, ""},
  }};
  for (const VerdictRule& r : rules)
    if (r.verdict == v) return r;
  // Reached only by a value without a row. The last row is then used, so NotStarted, a plain
  // failure with no fallback, should stay last.
  return rules.back();
}
