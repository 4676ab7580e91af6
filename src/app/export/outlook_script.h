// The fixed PowerShell script that opens a new Outlook message, how it is handed to
// powershell.exe, and what its exit codes mean. The mail's data never enter the script:
// it reads them from OV_SUBJECT, OV_BODY and OV_FILES.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The script's text: 12 lines, each ended by a line feed, the first empty.
// Exit codes: 0 the message is open and filled; 3 Outlook's automation object could not
// be created; 4 a failure before the message was displayed (no draft exists); 5 a failure
// after it was displayed (the draft is open, its body not filled in).
std::string_view outlook_script();

// The script as UTF-16LE bytes (no byte-order mark) in standard base64, one line: the
// argument of "-EncodedCommand".
std::string encoded_outlook_script();

// The arguments after powershell.exe.
std::vector<std::string> outlook_script_args();

// OV_SUBJECT, OV_BODY and OV_FILES (the paths joined by "|").
std::map<std::string, std::string> outlook_script_env(const std::string& subject, const std::string& html_body,
                                                      const std::vector<std::string>& attachments);

// What the worker does after the hand-over.
enum class ScriptVerdict {
  Opened,          // done: the message is open in Outlook
  NotFound,        // no Outlook: the unsent message instead
  NotDisplayed,    // Outlook failed before showing a message: the unsent message instead
  BodyNotFilled,   // the draft is open but its body could not be filled: a failure, no second draft
  NotStarted,      // PowerShell could not be started or awaited: a failure
};

// How the script's run reads. `available`: false where the system has no PowerShell (the
// worker then goes straight to the unsent message); `started`: the process ran and was
// awaited; `exit_code` its code.
ScriptVerdict script_verdict(bool available, bool started, int exit_code);

// What follows a verdict: the unsent message, or the end of the job with `failed` and
// `text` (empty for NotStarted, whose text is the system's). After a fallback the job ends,
// when the message file was opened, with success and `text`.
struct VerdictRule {
  ScriptVerdict verdict;
  bool fallback;
  bool failed;
  std::string_view text;
};
const VerdictRule& verdict_rule(ScriptVerdict v);
