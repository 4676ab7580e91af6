// The mail worker with the process boundary faked: every exit code of the Outlook script,
// a PowerShell that cannot start, no PowerShell at all (Linux), the unsent message and
// its opener, and the failures that end the job. No network: no PDF is asked for here.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <fstream>

#include "app/export/base64.h"
#include "app/export/mail_worker.h"
#include "app/export/outlook_script.h"
#include "fake_processes.h"
#include "python_peer.h"
#include "test_env.h"

namespace {
// The fake processes hand this path back as the PowerShell they found and compare it as text.
// Nothing is run from it, so the same value serves on Linux.
const std::filesystem::path kPowerShell = "C:\\Windows\\System32\\WindowsPowerShell\\v1.0\\powershell.exe";

// A mail request whose one attachment really lies on disk, in a directory of its own. The
// destructor removes the whole directory, any .eml the worker wrote included, so files must be
// checked while the Job is in scope.
struct Job {
  std::filesystem::path dir;
  MailRequest req;
  // 1004 bytes that only begin like a zip file. The worker never has to open them as a workbook;
  // the test compares them byte for byte after the mail has carried them.
  std::string workbook = std::string("PK\x03\x04", 4) + std::string(1000, '\x7f');
  Job() {
    // The counter keeps the Jobs of one run apart and the process id keeps parallel test processes
    // apart, so no case sees files of another.
    static int n = 0;
    dir = std::filesystem::temp_directory_path() / ("orvanta_worker_" + test_env::pid() + "_" + std::to_string(n++));
    std::filesystem::create_directories(dir);
    // The base has no extension. The workbook and the message are both named by appending to it,
    // which is how eml() can tell where the worker will write.
    req.base = dir / "Σύνοψη_2025-03-03";
    req.subject = "Σύνοψη · Δευτέρα 03/03/2025";
    req.html_body = "<p>Σύνοψη</p>";
    std::filesystem::path xlsx = req.base;
    xlsx += ".xlsx";
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the worker reads them.
    std::ofstream(xlsx, std::ios::binary) << workbook;
    req.attachments.push_back(xlsx);
  }
  ~Job() { std::filesystem::remove_all(dir); }
  std::filesystem::path eml() const {
    std::filesystem::path p = req.base;
    p += ".eml";
    return p;
  }
};

// A child that started, was awaited and gave this exit code. The empty text matters: an outcome
// with a text is a failure of the system even if started is true, as in the "not awaited" row.
platform::ChildOutcome exits(int code) { return platform::ChildOutcome{true, code, ""}; }
}  // namespace

TEST(MailWorker, EveryWayTheHandOverEnds) {
  // The expected lines come from the verdict table, so this test checks which verdict was chosen
  // and not its wording.
  const std::string opened = std::string(verdict_rule(ScriptVerdict::Opened).text);
  const std::string not_found = std::string(verdict_rule(ScriptVerdict::NotFound).text);
  const std::string not_shown = std::string(verdict_rule(ScriptVerdict::NotDisplayed).text);
  const std::string unfilled = std::string(verdict_rule(ScriptVerdict::BodyNotFilled).text);
  struct Case {
    const char* what;
    bool powershell;
    platform::ChildOutcome script;
    bool failed;
    std::string text;
    bool eml;
  };
  // Codes 3, 4 and 1 and a missing PowerShell fall back to the .eml without counting as failures.
  // Code 5 fails with no .eml, because by then a mail window exists. The two system errors also
  // fail with no .eml, and show the system's own text.
  const std::vector<Case> cases = {
      {"opened", true, exits(0), false, opened, false},
      {"no Outlook", true, exits(3), false, not_found, true},
      {"failed before the window", true, exits(4), false, not_shown, true},
      {"failed after the window", true, exits(5), true, unfilled, false},
      {"PowerShell's own failure", true, exits(1), false, not_shown, true},
      {"not started", true, platform::ChildOutcome{false, 0, "No such file or directory"}, true,
       "No such file or directory", false},
      {"not awaited", true, platform::ChildOutcome{true, 0, "Interrupted system call"}, true, "Interrupted system call",
       false},
      {"no PowerShell here", false, exits(0), false, not_found, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Job job;
    // Only PowerShell gets the row's outcome. Any other program is the opener of the .eml and ends
    // with 0, so it cannot change the result under test.
    FakeProcesses processes(c.powershell ? std::optional(kPowerShell) : std::nullopt,
                            [&](const platform::ChildProcess& child) {
                              return child.program == kPowerShell ? c.script : exits(0);
                            });
    // The null client is enough here because the request has no pdf_body.
    MailDone done = mail_report_thread(nullptr, job.req);
    EXPECT_EQ(done.failed, c.failed);
    EXPECT_EQ(done.text, c.text);

    auto started = processes.started();
    // k is the index of the opener among the started processes: 1 after PowerShell, 0 when there
    // was none.
    std::size_t k = 0;
    if (c.powershell) {
      ASSERT_GE(started.size(), 1u);
      EXPECT_EQ(started[0].program, kPowerShell);
      EXPECT_EQ(started[0].args, outlook_script_args());
      // The script must be waited for, since its exit code is the verdict.
      EXPECT_TRUE(started[0].wait);
      EXPECT_EQ(started[0].extra_env,
                outlook_script_env(job.req.subject, job.req.html_body, {job.req.attachments[0].string()}));
      k = 1;
    }
    EXPECT_EQ(std::filesystem::exists(job.eml()), c.eml);
    if (c.eml) {
      ASSERT_EQ(started.size(), k + 1);
#ifdef _WIN32
      EXPECT_EQ(started[k].program, job.eml());  // the shell's open verb on the message itself
      EXPECT_TRUE(started[k].args.empty());
#else
      EXPECT_EQ(started[k].program, "xdg-open");
      EXPECT_EQ(started[k].args, std::vector<std::string>{job.eml().string()});
      struct stat st {};
      ASSERT_EQ(::stat(job.eml().c_str(), &st), 0);
      // The mask drops the file type bits. The message holds the report, so its owner alone may
      // read it.
      EXPECT_EQ(st.st_mode & 0777, 0600u);
#endif
      EXPECT_FALSE(started[k].wait);
      // The message is read back by Python's reader rather than by our own code. Without Python
      // only this block is skipped.
      if (peer::kAvailable) {
        Json m = peer::read_with("eml_read.py", job.eml());
        EXPECT_EQ(text(m, "subject"), job.req.subject);
        ASSERT_EQ(list(m, "parts").size(), 2u);
        EXPECT_EQ(text(list(m, "parts")[1], "filename"), "Σύνοψη_2025-03-03.xlsx");
        EXPECT_EQ(text(list(m, "parts")[1], "base64"), encode_base64(job.workbook));
      }
    } else {
      EXPECT_EQ(started.size(), k);
    }
  }
}

TEST(MailWorker, FailuresThatEndTheJob) {
  {
    SCOPED_TRACE("nothing to attach");
    Job job;
    // The file stays on disk; only the list is empty. The worker has to refuse before it starts
    // any process.
    job.req.attachments.clear();
    FakeProcesses processes(kPowerShell);
    MailDone done = mail_report_thread(nullptr, job.req);
    EXPECT_TRUE(done.failed);
    EXPECT_EQ(done.text, "δεν δημιουργήθηκε συνημμένο");
    EXPECT_TRUE(processes.started().empty());
  }
  {
    SCOPED_TRACE("an attachment gone before the fallback");
    Job job;
    // The attachment vanishes while the script "runs", and code 3 then sends the worker to the
    // fallback, which can no longer read it. One started process at the end means that no opener
    // followed.
    FakeProcesses processes(kPowerShell, [&](const platform::ChildProcess&) {
      std::filesystem::remove(job.req.attachments[0]);
      return exits(3);
    });
    MailDone done = mail_report_thread(nullptr, job.req);
    EXPECT_TRUE(done.failed);
    EXPECT_EQ(done.text, std::make_error_code(std::errc::no_such_file_or_directory).message());
    EXPECT_FALSE(std::filesystem::exists(job.eml()));  // no partial message
    EXPECT_EQ(processes.started().size(), 1u);
  }
  {
    SCOPED_TRACE("a PDF without a client");
    Job job;
    // Even an empty object asks for a PDF, because the optional has a value. With a null client
    // the job fails, although the workbook is there to attach.
    job.req.pdf_body = Json::object();
    FakeProcesses processes(kPowerShell);
    MailDone done = mail_report_thread(nullptr, job.req);
    EXPECT_TRUE(done.failed);
    EXPECT_TRUE(processes.started().empty());
  }
}

// The unsent message's opener is waited for a little: one that fails within the wait leaves
// the message unseen, and the line says where it lies; one still running then (it may be
// waiting for the mail program) has handed it on. Windows opens through the shell's verb,
// which says at once and has no exit of its own: only a start that fails fails there.
TEST(MailWorker, TheUnsentMessageIsOpenedOnlyWhenItsOpenerDidNotFail) {
  const std::string opened = std::string(verdict_rule(ScriptVerdict::NotFound).text);
  const std::string not_opened = "το πρόχειρο μήνυμα (.eml) δεν άνοιξε με το προεπιλεγμένο πρόγραμμα email";
  // Started and without an error text, yet not ended, so the code 0 here is no exit code.
  platform::ChildOutcome still_running{true, 0, ""};
  still_running.running = true;
  struct Case {
    const char* what;
    platform::ChildOutcome opener;
    bool failed;
    std::string why;  // the failure's reason in brackets, when the system gave one
  };
#ifdef _WIN32
  const bool exits_count = false;
#else
  const bool exits_count = true;
#endif
  // 128 + 9 is the code a shell gives for a program killed by signal 9. The first two rows fail
  // only where the opener's exit is seen.
  const std::vector<Case> cases = {
      {"no mail program (xdg-open ends with 4)", exits(4), exits_count, ""},
      {"the opener killed", exits(128 + 9), exits_count, ""},
      {"handed on and ended", exits(0), false, ""},
      {"still running after the wait", still_running, false, ""},
      {"the opener cannot start", platform::ChildOutcome{false, 0, "Permission denied"}, true, " (Permission denied)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Job job;
    // With no PowerShell the opener is the only process started, so each outcome can go to it
    // unchecked.
    FakeProcesses processes(std::nullopt, [&](const platform::ChildProcess&) { return c.opener; });
    MailDone done = mail_report_thread(nullptr, job.req);
    EXPECT_EQ(done.failed, c.failed);
    // The reason brings its own leading space and brackets, and is empty when the opener started
    // but ended badly, as there is no system text to quote then.
    if (c.failed)
      EXPECT_EQ(done.text, not_opened + c.why + "· ανοίξτε το χειροκίνητα: " + platform::utf8_of_path(job.eml()));
    else
      EXPECT_EQ(done.text, opened);
    EXPECT_TRUE(std::filesystem::exists(job.eml()));  // left for the user either way

    auto started = processes.started();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(FakeProcesses::opened_document(started[0]), job.eml());
    EXPECT_FALSE(started[0].wait);  // never waited for to the end
#ifndef _WIN32
    // wait is false, yet the start carries a time limit within which an early exit is still
    // noticed.
    EXPECT_EQ(started[0].exit_within, kDraftOpenerWait);
#endif
  }
}

TEST(MailWorker, AThreadThatCannotStartClearsTheBusyFlagThroughItsResult) {
  refuse_worker_threads_for_tests(true);
  auto [tx, rx] = make_channel<WorkerMessage>();
  // No thread runs, so the result is sent from within this call and try_recv finds it at once,
  // without waiting.
  start_mail_report(JobContext{nullptr, tx, Waker(), 4}, MailRequest{});
  // The switch outlives the test, so it is turned back before the first assertion that could leave
  // early.
  refuse_worker_threads_for_tests(false);
  auto m = rx.try_recv();
  ASSERT_TRUE(m);
  auto& done = std::get<MailDone>(m->payload);
  EXPECT_TRUE(done.failed);
  EXPECT_FALSE(done.text.empty());
}
