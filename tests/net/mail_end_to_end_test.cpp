// Report to mail against the stand-in companion server: a summary report is fetched and
// built, the mail composed, its workbook written by its own worker and attached from its
// result, the mail worker downloads the PDF and, with no
// Outlook on this system, writes the unsent message into the private folder and hands it
// to the opener (faked at the process boundary). Python's email package reads it back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <thread>

#include "net/auth.h"
#include "app/export/base64.h"
#include "app/export/mail_worker.h"
#include "app/export/outlook_script.h"
#include "app/export/report_mail.h"
#include "companion_process.h"
#include "model/report_builders.h"
#include "net_helpers.h"
#include "../unit/fake_processes.h"
#include "../unit/python_peer.h"

using namespace std::chrono_literals;

namespace {
// Owns a temporary tree named after the process id, so test processes running at once don't share
// one, and points XDG_RUNTIME_DIR into it while the object lives. It has to exist before
// make_attachment_folder runs, because the test expects the attachment folder to be found below
// it.
struct PrivateRoots {
  std::filesystem::path root = std::filesystem::temp_directory_path() / ("orvanta_e2e_" + std::to_string(::getpid()));
  PrivateRoots() {
    std::filesystem::create_directories(root / "runtime");
    // create_directories leaves the mode to the umask, so it is set to 0700 explicitly, the mode a
    // runtime directory is required to have.
    std::filesystem::permissions(root / "runtime", std::filesystem::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);
  }
  // The variable is removed, not put back to an earlier value, so code running later in this
  // process finds it unset.
  ~PrivateRoots() {
    ::unsetenv("XDG_RUNTIME_DIR");
    std::filesystem::remove_all(root);
  }
};

// Binary mode keeps the bytes exact for the base64 comparisons. A file that cannot be opened reads
// as an empty string.
std::string read_bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}  // namespace

TEST(MailEndToEnd, ReportMailWithPdfAndWorkbook) {
  nettest::CompanionServer server(ORVANTA_SOURCE_DIR "/demo");
  ASSERT_TRUE(server.started());
  PrivateRoots roots;
  FakeProcesses processes;  // no PowerShell: straight to the unsent message

  // The total time-out is 15 s here instead of the helper's default of 5 s.
  auto api = nettest::client_for(server.api_url(), {server.fingerprint()}, 15000);
  ASSERT_TRUE(login(*api, "maria", "secret").ok());
  // This one object is posted for the report, handed to the mail inputs and later compared with
  // the PDF's second line, so all three must stay the same.
  const Json request = Json::parse(
      R"({"agents":[],"filter_agents":false,"from":"2025-03-03","queues":["600"],"sl":20,"title":null,"to":"2025-03-31","type":"summary","view":null})");
  auto reply = post_json_compact(*api, "/report", request);
  ASSERT_TRUE(reply.ok()) << api_error_text(reply.error());
  const std::vector<ViewBlock> view = build_report_page(Page::Summary, reply.value(), ReportInputs{});
  ASSERT_FALSE(view.empty());

  ReportMailInputs in;
  in.view = &view;
  in.page_title = "Σύνοψη";
  // The slash and the space matter: subject and workbook keep the title as typed, while the file
  // name gets an underscore for each, giving "Μηνιαία_Πωλήσεις_2025" followed by the from date.
  in.custom_title = "Μηνιαία/Πωλήσεις 2025";
  in.period_text = "Δευτέρα 03/03/2025 – Δευτέρα 31/03/2025";
  in.from = std::chrono::year{2025} / std::chrono::March / std::chrono::day{3};
  in.report_request = request;
  in.pdf_offered = true;
  in.has_client = true;
  in.pdf = in.excel = true;
  in.workbook = workbook_source(view);
  in.folder = make_attachment_folder();
  ASSERT_EQ(in.folder.path, roots.root / "runtime" / "orvanta") << in.folder.error;

  bool busy = false;
  std::string error;
  auto composed = begin_report_mail(in, busy, error);
  ASSERT_TRUE(composed && composed->workbook) << error;
  EXPECT_TRUE(busy);

  auto [tx, rx] = make_channel<WorkerMessage>();
  nettest::WakeCounter wakes;
  const JobContext ctx{api, tx, wakes.waker(), 5};
  // The composed request is parked here until its workbook is written. The 5 is the session of
  // ctx, which both worker messages carry back.
  MailState state{busy, false, PendingMail{composed->request, 5}};
  // The workbook is moved out of composed and must not be used after this; the request was already
  // copied into the state above.
  start_excel_save(ctx, std::move(*composed->workbook));
  auto written = rx.recv_for(30s);
  ASSERT_TRUE(written);
  EXPECT_EQ(written->session, 5u);
  // Attaching turns the parked request into the one to send. The busy flag stays set across both
  // jobs, and it is apply_mail_done that clears it.
  auto req = attach_mail_workbook(std::get<ExcelDone>(written->payload), state, error);
  ASSERT_TRUE(req) << error;
  EXPECT_TRUE(state.mail_busy);
  start_mail_report(ctx, *req);
  auto msg = rx.recv_for(30s);
  ASSERT_TRUE(msg);
  EXPECT_EQ(msg->session, 5u);
  EXPECT_FALSE(rx.recv_for(200ms));  // exactly one result each
  // One wake for the workbook's result and one for the mail's.
  EXPECT_EQ(*wakes.count, 2);
  auto& done = std::get<MailDone>(msg->payload);
  std::string status;
  apply_mail_done(done, state.mail_busy, error, status);
  EXPECT_FALSE(state.mail_busy);
  EXPECT_EQ(error, "");
  EXPECT_EQ(status, verdict_rule(ScriptVerdict::NotFound).text);

  const std::filesystem::path folder = in.folder.path;
  const std::string leaf = "Μηνιαία_Πωλήσεις_2025_2025-03-03";
  // Going through u8string makes the path read the Greek name as UTF-8, whatever the platform's
  // narrow encoding is.
  auto file = [&](const char* ext) { return folder / std::filesystem::path(std::u8string(leaf.begin(), leaf.end()) + std::u8string(ext, ext + std::strlen(ext))); };
  for (const char* ext : {".pdf", ".xlsx", ".eml"}) {
    struct stat st {};
    ASSERT_EQ(::stat(file(ext).c_str(), &st), 0) << ext;
    // The mask drops the file type bits, leaving read and write for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << ext;
  }
  // The PDF is the one made for the report on screen.
  const std::string pdf = read_bytes(file(".pdf"));
  // rfind from position 0 can match only at the start, so this is a prefix test: the header line,
  // then the request as a PDF comment.
  EXPECT_EQ(pdf.rfind("%PDF-1.4\n% " + request.dump() + "\n", 0), 0u);

  auto started = processes.started();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].args, std::vector<std::string>{file(".eml").string()});
  // The worker does not wait for the opener to end.
  EXPECT_FALSE(started[0].wait);

  Json m = peer::read_with("eml_read.py", file(".eml"));
  ASSERT_TRUE(m.is_object());
  EXPECT_TRUE(list(m, "defects").empty()) << m.dump();
  EXPECT_EQ(text(m, "subject"), "Μηνιαία/Πωλήσεις 2025 · Δευτέρα 03/03/2025 – Δευτέρα 31/03/2025");
  const Json& parts = list(m, "parts");
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(text(parts[0], "content_type"), "text/html");
  EXPECT_EQ(text(parts[0], "base64"), encode_base64(req->html_body));
  EXPECT_EQ(text(parts[1], "filename"), leaf + ".pdf");  // the PDF before the workbook
  EXPECT_EQ(text(parts[1], "content_type"), "application/pdf");
  EXPECT_EQ(text(parts[1], "base64"), encode_base64(pdf));
  EXPECT_EQ(text(parts[2], "filename"), leaf + ".xlsx");
  EXPECT_EQ(text(parts[2], "base64"), encode_base64(read_bytes(file(".xlsx"))));

  Json book = peer::read_with("xlsx_read.py", file(".xlsx"));
  ASSERT_FALSE(list(book, "sheets").empty());
  bool subtitle = false;
  // Row 2 of the first sheet holds the subtitle; a match in any column of that row counts.
  for (const Json& c : list(list(book, "sheets")[0], "cells"))
    subtitle = subtitle || (int_num(c, "r") == 2 && text(c, "v") == "Μηνιαία/Πωλήσεις 2025 · " + in.period_text);
  EXPECT_TRUE(subtitle);
}

TEST(MailEndToEnd, ARefusedPdfEndsTheJobBeforeOutlook) {
  nettest::CompanionServer server(ORVANTA_SOURCE_DIR "/demo");
  ASSERT_TRUE(server.started());
  PrivateRoots roots;
  FakeProcesses processes;
  auto api = nettest::client_for(server.api_url(), {server.fingerprint()}, 15000);
  // No login: the server answers 401 with its message.
  MailRequest req;
  req.base = roots.root / "runtime" / "x_2025-03-03";
  req.pdf_body = Json::parse(R"({"type":"summary"})");
  // Called directly, the job runs on the test's own thread and returns its result without a
  // channel or waker.
  MailDone done = mail_report_thread(api.get(), req);
  EXPECT_TRUE(done.failed);
  EXPECT_EQ(done.text, "Απαιτείται σύνδεση");
  EXPECT_TRUE(processes.started().empty());
}

// With no attachment folder the mail still goes to the worker: the PDF is downloaded and
// its write is what fails, with the folder's error; nothing is written anywhere else.
TEST(MailEndToEnd, AMissingFolderFailsWhereThePdfIsWritten) {
  nettest::CompanionServer server(ORVANTA_SOURCE_DIR "/demo");
  ASSERT_TRUE(server.started());
  PrivateRoots roots;
  FakeProcesses processes;
  auto api = nettest::client_for(server.api_url(), {server.fingerprint()}, 15000);
  // The login lets the download succeed, so the write is the step left to fail.
  ASSERT_TRUE(login(*api, "maria", "secret").ok());
  const std::vector<ViewBlock> view{SectionBlock{"Σύνοψη", ""}};
  ReportMailInputs in;
  in.view = &view;
  in.page_title = "Σύνοψη";
  in.from = std::chrono::year{2025} / std::chrono::March / std::chrono::day{3};
  in.report_request = Json::parse(R"({"from":"2025-03-03","to":"2025-03-31","type":"summary"})");
  in.pdf_offered = in.has_client = in.pdf = true;
  // An empty path with an error text stands for a folder that could not be made, with no need to
  // provoke a real failure.
  in.folder = AttachmentFolder{{}, "/run/user/1000/orvanta: Permission denied"};
  bool busy = false;
  std::string error, status;
  auto composed = begin_report_mail(in, busy, error);
  ASSERT_TRUE(composed) << error;
  // Excel was not asked for, so there is no workbook to wait for and the request can run at once.
  EXPECT_FALSE(composed->workbook);
  const MailRequest* req = &composed->request;
  // With an empty folder path, a bare file name would land in the working directory; equal entry
  // counts before and after show that none did.
  const auto cwd_before = std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator());
  MailDone done = mail_report_thread(api.get(), *req);
  apply_mail_done(done, busy, error, status);
  EXPECT_EQ(error, "Outlook: /run/user/1000/orvanta: Permission denied");
  // A failed job clears the flag too, otherwise no further mail could be started.
  EXPECT_FALSE(busy);
  EXPECT_TRUE(processes.started().empty());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), cwd_before);
}
