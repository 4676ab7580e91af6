// The toolbar's file flows: the downloaded PDF (a real PDF or an error, a plain proposed
// name, written beside and renamed, opened on that exact path), the Excel export of the
// report on screen, the mail's inputs taken from the loaded report, and the mail's
// workbook written on a worker before the mail starts.
#include <gtest/gtest.h>

#include "compact_reply.h"
#include <sys/stat.h>

#include <fstream>

#include "app/dispatch.h"
#include "app/export/base64.h"
#include "app/export/export_actions.h"
#include "app/export/outlook_script.h"
#include "app/reports/report_run.h"
#include "app/reports/toolbar.h"
#include "fake_processes.h"
#include "net/api_client.h"
#include "platform/platform.h"
#include "python_peer.h"
#include "test_app.h"

namespace {
struct Dialog {
  std::vector<platform::FileDialog> asked;
  std::optional<std::filesystem::path> answer;
  Dialog() {
    platform::set_file_dialog_for_tests([this](const platform::FileDialog& d) {
      asked.push_back(d);
      return answer;
    });
  }
  ~Dialog() { platform::set_file_dialog_for_tests({}); }
};

std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

PdfDone pdf(std::string name, std::string bytes) {
  DownloadedFile f;
  f.name = std::move(name);
  f.bytes.assign(bytes.begin(), bytes.end());
  return PdfDone{Result<DownloadedFile>(std::move(f))};
}

std::size_t files_in(const std::filesystem::path& dir) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
  return n;
}

std::vector<ViewBlock> small_view() {
  Table t = new_table("daily", "Ανά ημέρα", {"Ημέρα", "Κλήσεις"});
  NewCell day;
  day.text = "Δευ 14/12";
  NewCell n;
  n.text = "5";
  n.value = 5;
  n.kind = CellKind::Count;
  t.rows.push_back(NewRow{day, n});
  std::vector<ViewBlock> v;
  v.emplace_back(KpisBlock{{KpiCard{"Κλήσεις", "5", ""}}});
  v.emplace_back(TableBlock{t});
  return v;
}

// Takes over results as the frames do until the workbook save is over; false when it
// never ended.
bool finish_excel_save(App& app) {
  while (app.mail.excel_busy) {
    auto m = app.result_receiver.recv_for(std::chrono::seconds(120));
    if (!m) return false;
    app.result_sender.send(std::move(*m));
    poll_worker_results(app);
  }
  return true;
}

// The attachment folder of a mail under the test's own folder, as the platform finds it;
// the variables it changes are given back their values.
struct MailFolderUnder {
  std::filesystem::path path;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
  void set(const char* name, const std::filesystem::path& value) {
    const char* old = std::getenv(name);
    saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    test_env::set(name, value);
  }
  explicit MailFolderUnder(const std::filesystem::path& dir) {
#ifdef _WIN32
    std::filesystem::create_directories(dir / "tmp");
    set("TMP", dir / "tmp");
    set("TEMP", dir / "tmp");
#else
    std::filesystem::create_directories(dir / "runtime");
    std::filesystem::permissions(dir / "runtime", std::filesystem::perms::owner_all);
    set("XDG_RUNTIME_DIR", dir / "runtime");
#endif
    path = make_attachment_folder().path;
  }
  ~MailFolderUnder() {
    for (const auto& [name, old] : saved) {
      if (old)
        test_env::set(name.c_str(), *old);
      else
        test_env::unset(name.c_str());
    }
  }
};

// Takes over results as the frames do until the mail is over; the results seen, in order:
// "workbook" (the mail's ExcelDone), "mail" (its MailDone), "other", or "none" when the
// mail never ended.
std::vector<std::string> finish_mail(App& app) {
  std::vector<std::string> seen;
  while (app.mail.mail_busy) {
    auto m = app.result_receiver.recv_for(std::chrono::seconds(120));
    if (!m) {
      seen.push_back("none");
      break;
    }
    const auto* book = std::get_if<ExcelDone>(&m->payload);
    seen.push_back(book && book->for_mail ? "workbook" : std::holds_alternative<MailDone>(m->payload) ? "mail" : "other");
    app.result_sender.send(std::move(*m));
    poll_worker_results(app);
  }
  return seen;
}
}  // namespace

TEST(PdfDownload, SavedBesideAndOpenedOnThatPath) {
  TestApp t;
  Dialog dialog;
  FakeProcesses processes;
  const std::filesystem::path target = t.dir / platform::path_from_utf8("Σύνοψη.pdf");
  { std::ofstream(target) << "old"; }
  dialog.answer = target;
  const std::string bytes = std::string("%PDF-1.4\n") + std::string("\0\xff binary", 9) + "%%EOF\n";
  t->reports.pdf_loading = true;
  t.send(pdf("../../σύνοψη_2025-03-03", bytes));
  poll_worker_results(*t);
  EXPECT_FALSE(t->reports.pdf_loading);
  ASSERT_EQ(dialog.asked.size(), 1u);
  EXPECT_EQ(dialog.asked[0].suggested_name, "σύνοψη_2025-03-03.pdf");
  ASSERT_EQ(dialog.asked[0].filters.size(), 1u);
  EXPECT_EQ(dialog.asked[0].filters[0].name, "PDF");
  EXPECT_EQ(dialog.asked[0].filters[0].extensions, std::vector<std::string>{"pdf"});
  EXPECT_EQ(read_file(target), bytes) << "replaced whole";
  EXPECT_EQ(files_in(t.dir), 1u) << "no temporary file left beside it";
#ifndef _WIN32
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask) << "a user's document, not a private file";
#endif
  auto started = processes.started();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(FakeProcesses::opened_document(started[0]), target);
  EXPECT_FALSE(started[0].wait);
  EXPECT_EQ(t->status_line, "Αποθηκεύτηκε " + platform::utf8_of_path(target));
  EXPECT_EQ(t->reports.report_error, "");
}

TEST(PdfDownload, OutcomesThatSaveNothing) {
  TestApp t;
  Dialog dialog;
  FakeProcesses processes;
  t->status_line = "πριν";

  // Not a PDF: an error, and the user is not even asked where to save it.
  dialog.answer = t.dir / "x.pdf";
  t.send(pdf("a.pdf", "<html>error page</html>"));
  poll_worker_results(*t);
  EXPECT_TRUE(dialog.asked.empty());
  EXPECT_EQ(t->reports.report_error, kNotAPdf);
  EXPECT_FALSE(std::filesystem::exists(t.dir / "x.pdf"));

  // Cancelled: the bytes are dropped, no line changes.
  t->reports.report_error.clear();
  dialog.answer.reset();
  t.send(pdf("", "%PDF-1.7"));
  poll_worker_results(*t);
  ASSERT_EQ(dialog.asked.size(), 1u);
  EXPECT_EQ(dialog.asked[0].suggested_name, "report.pdf");
  EXPECT_EQ(t->reports.report_error, "");

  // A folder that does not exist: "Αποθήκευση: {}" and nothing opened.
  dialog.answer = t.dir / "missing" / "x.pdf";
  t.send(pdf("x.pdf", "%PDF-1.7"));
  poll_worker_results(*t);
  EXPECT_EQ(t->reports.report_error.rfind("Αποθήκευση: ", 0), 0u) << t->reports.report_error;
  EXPECT_EQ(t->status_line, "πριν");

  // A refused request, also an unauthorised one: on the error line, the session goes on.
  t->session.logged_in = true;
  t.send(PdfDone{Result<DownloadedFile>(err(ApiErrorKind::Unauthorized, "Η συνεδρία έληξε"))});
  poll_worker_results(*t);
  EXPECT_EQ(t->reports.report_error, "Η συνεδρία έληξε");
  EXPECT_TRUE(t->session.logged_in);
  EXPECT_TRUE(processes.started().empty());
}

TEST(PdfDownload, StartsOnlyWithAClientAndClearsWhenNoThread) {
  TestApp t;
  t->session.meta = Json::object();
  download_pdf(t->reports, Page::Summary, t->session.meta, job_context(*t));
  EXPECT_FALSE(t->reports.pdf_loading) << "no server client: the click is ignored";
  EXPECT_FALSE(t->result_receiver.try_recv());

  t->session.api = new_api_client("https://127.0.0.1:1/orvanta-api", {});
  refuse_worker_threads_for_tests(true);
  download_pdf(t->reports, Page::Summary, t->session.meta, job_context(*t));
  refuse_worker_threads_for_tests(false);
  EXPECT_TRUE(t->reports.pdf_loading);
  poll_worker_results(*t);
  EXPECT_FALSE(t->reports.pdf_loading) << "a worker that cannot start clears its flag";
  EXPECT_NE(t->reports.report_error, "") << "and says so on the error line";
}

TEST(ExcelExport, TheReportOnScreenWithItsOwnPeriod) {
  TestApp t;
  Dialog dialog;
  FakeProcesses processes;
  ReportState& r = t->reports;
  t->page = Page::Summary;
  r.criteria.period = PERIOD_CUSTOM;
  r.criteria.from = PickerDate{2026, 12, 7};
  r.criteria.to = PickerDate{2026, 12, 9};
  // Nothing on screen yet: nothing happens.
  export_excel(*t);
  EXPECT_TRUE(dialog.asked.empty());
  // The loaded report is another page's: nothing either.
  r.loaded_report = LoadedReport{share_reply(compact(Json::object())), Page::ByQueue, "Δευτέρα 01/12/2025", Json::object()};
  r.view = small_view();
  export_excel(*t);
  EXPECT_TRUE(dialog.asked.empty());

  r.loaded_report->page = Page::Summary;
  r.loaded_report->period_text = "Δευτέρα 01/12/2025";  // the period the report was asked for
  dialog.answer = t.dir / "out.xlsx";
  export_excel(*t);
  // The write runs on a worker: nothing is said or opened until its result is taken over.
  EXPECT_TRUE(t->mail.excel_busy);
  EXPECT_EQ(t->status_line, "");
  EXPECT_TRUE(processes.started().empty());
  // A second click while it runs does nothing, not even the dialog.
  export_excel(*t);
  ASSERT_EQ(dialog.asked.size(), 1u);
  // The page's view is replaced meanwhile: the workbook is still the one of the click.
  r.view = std::vector<ViewBlock>{};
  ASSERT_TRUE(finish_excel_save(*t));
  r.view = small_view();
  EXPECT_EQ(dialog.asked[0].suggested_name, "summary_2026-12-07.xlsx") << "the name follows the criteria";
  EXPECT_EQ(dialog.asked[0].filters[0].name, "Excel");
  EXPECT_EQ(dialog.asked[0].filters[0].extensions, std::vector<std::string>{"xlsx"});
  EXPECT_EQ(t->status_line, "Αποθηκεύτηκε " + platform::utf8_of_path(t.dir / "out.xlsx"));
  ASSERT_EQ(processes.started().size(), 1u);
  EXPECT_EQ(FakeProcesses::opened_document(processes.started()[0]), t.dir / "out.xlsx");
  if (peer::kAvailable) {  // the workbook read back by a reader of its own
    Json book = peer::read_with("xlsx_read.py", t.dir / "out.xlsx");
    ASSERT_TRUE(book.is_object());
    const Json& sheet = list(book, "sheets").at(0);
    EXPECT_EQ(text(sheet, "name"), "Ανά ημέρα");
    bool subtitle = false;
    for (const Json& c : list(sheet, "cells"))
      if (int_num(c, "r") == 2 && int_num(c, "c") == 1) {
        EXPECT_EQ(text(c, "v"), "Σύνοψη · Δευτέρα 01/12/2025") << "the loaded report's page and period";
        subtitle = true;
      }
    EXPECT_TRUE(subtitle);
  }

  // A writer's failure: "Excel: {}", the status line untouched.
  t->status_line = "πριν";
  dialog.answer = t.dir / "missing" / "out.xlsx";
  export_excel(*t);
  ASSERT_TRUE(finish_excel_save(*t));
  EXPECT_EQ(r.report_error.rfind("Excel: ", 0), 0u) << r.report_error;
  EXPECT_GT(r.report_error.size(), std::string("Excel: ").size());
  EXPECT_EQ(t->status_line, "πριν");
  EXPECT_EQ(processes.started().size(), 1u) << "nothing opened";
  // A thread that cannot start: the same line, and the next click is taken again.
  r.report_error.clear();
  dialog.answer = t.dir / "again.xlsx";
  refuse_worker_threads_for_tests(true);
  export_excel(*t);
  refuse_worker_threads_for_tests(false);
  ASSERT_TRUE(finish_excel_save(*t));
  EXPECT_EQ(r.report_error.rfind("Excel: ", 0), 0u) << r.report_error;
  EXPECT_FALSE(std::filesystem::exists(t.dir / "again.xlsx"));
  // Cancelled: nothing.
  r.report_error.clear();
  const std::size_t asked = dialog.asked.size();
  dialog.answer.reset();
  export_excel(*t);
  EXPECT_EQ(dialog.asked.size(), asked + 1);
  EXPECT_EQ(r.report_error, "");
  EXPECT_FALSE(t->mail.excel_busy);
}

TEST(MailExport, DescribesTheLoadedReport) {
  TestApp t;
  ReportState& r = t->reports;
  t->page = Page::Summary;
  t->session.meta = Json::parse(R"({"pdf_types":["summary"]})");
  const Json asked = Json::parse(R"({"from":"2025-03-03","to":"2025-03-31","type":"summary"})");
  r.loaded_report = LoadedReport{share_reply(compact(Json::object())), Page::Summary, "Δευτέρα 03/03/2025 – Δευτέρα 31/03/2025", asked};
  r.view = small_view();
  r.report_title = "Μηνιαία";
  // The criteria moved on since: the mail still describes the report on screen.
  r.criteria.period = 1;
  ReportMailInputs in = report_mail_inputs(*t, true, false);
  EXPECT_EQ(in.view, &*r.view);
  EXPECT_EQ(in.page_title, "Σύνοψη");
  EXPECT_EQ(in.custom_title, "Μηνιαία");
  EXPECT_EQ(in.period_text, "Δευτέρα 03/03/2025 – Δευτέρα 31/03/2025");
  EXPECT_EQ(in.from, (Date{std::chrono::year{2025}, std::chrono::March, std::chrono::day{3}}));
  ASSERT_TRUE(in.report_request);
  EXPECT_EQ(*in.report_request, asked);
  EXPECT_TRUE(in.pdf_offered);
  EXPECT_FALSE(in.has_client);
  EXPECT_TRUE(in.pdf);
  EXPECT_FALSE(in.excel);

  // While a mail runs, or without the page's report, nothing starts.
  t->mail.mail_busy = true;
  mail_report(*t, false, true);
  EXPECT_FALSE(t->result_receiver.try_recv());
  t->mail.mail_busy = false;
  r.loaded_report->page = Page::ByQueue;
  mail_report(*t, false, true);
  EXPECT_FALSE(t->mail.mail_busy);
  EXPECT_FALSE(t->result_receiver.try_recv());
}

TEST(MailExport, TheWorkbookIsWrittenOnAWorkerFromTheViewAsClicked) {
  TestApp t;
  MailFolderUnder folder(t.dir);
  ASSERT_FALSE(folder.path.empty());
  FakeProcesses processes;  // no Outlook: the unsent message, opened by the default program
  ReportState& r = t->reports;
  t->page = Page::Summary;
  t->session.meta = Json::object();
  r.loaded_report = LoadedReport{share_reply(compact(Json::object())), Page::Summary, "Δευτέρα 03/03/2025",
                                 Json::parse(R"({"from":"2025-03-03","to":"2025-03-03","type":"summary"})")};
  r.view = small_view();
  t->status_line = "πριν";
  auto in_folder = [&](const char* leaf) { return folder.path / platform::path_from_utf8(leaf); };
  const std::filesystem::path book = in_folder("Σύνοψη_2025-03-03.xlsx");

  mail_report(*t, false, true);
  // Composed and handed over, nothing written on this thread: the mail waits for its
  // workbook with the menu disabled.
  EXPECT_TRUE(t->mail.mail_busy);
  ASSERT_TRUE(t->mail.pending_mail);
  EXPECT_TRUE(t->mail.pending_mail->request.attachments.empty());
  EXPECT_EQ(t->mail.pending_mail->request.subject, "Σύνοψη · Δευτέρα 03/03/2025");
  EXPECT_EQ(r.report_error, "");
  EXPECT_FALSE(t->mail.excel_busy) << "the Excel button's own save is not taken";
  // A second send while it is prepared is refused.
  mail_report(*t, false, true);
  // The page's view is replaced meanwhile: the attachment is still the view of the click.
  r.view = std::vector<ViewBlock>{};
  EXPECT_EQ(finish_mail(*t), (std::vector<std::string>{"workbook", "mail"}));
  r.view = small_view();
  EXPECT_FALSE(t->mail.pending_mail);
  EXPECT_EQ(r.report_error, "");
  EXPECT_EQ(t->status_line, verdict_rule(ScriptVerdict::NotFound).text);
  auto started = processes.started();
  ASSERT_EQ(started.size(), 1u) << "one message opened";
  EXPECT_EQ(FakeProcesses::opened_document(started[0]), in_folder("Σύνοψη_2025-03-03.eml"));
  ASSERT_TRUE(std::filesystem::is_regular_file(book));
  if (peer::kAvailable) {  // read by readers of their own
    Json sheets = list(peer::read_with("xlsx_read.py", book), "sheets");
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(text(sheets[0], "name"), "Ανά ημέρα");
    std::string subtitle, first_day;
    for (const Json& c : list(sheets[0], "cells")) {
      if (int_num(c, "r") == 2 && int_num(c, "c") == 1) subtitle = text(c, "v");
      if (int_num(c, "r") == 5 && int_num(c, "c") == 1) first_day = text(c, "v");
    }
    EXPECT_EQ(subtitle, "Σύνοψη · Δευτέρα 03/03/2025");
    EXPECT_EQ(first_day, "Δευ 14/12");
    Json eml = peer::read_with("eml_read.py", in_folder("Σύνοψη_2025-03-03.eml"));
    const Json& parts = list(eml, "parts");
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(text(parts[1], "filename"), "Σύνοψη_2025-03-03.xlsx");
    EXPECT_EQ(text(parts[1], "base64"), encode_base64(read_file(book))) << "the workbook written is the one sent";
  }

  // The workbook cannot be written (a folder holds its name): "Excel: {}" and no mail
  // worker; the status line keeps its text.
  std::filesystem::remove(book);
  std::filesystem::create_directory(book);
  t->status_line = "πριν";
  mail_report(*t, false, true);
  EXPECT_EQ(finish_mail(*t), std::vector<std::string>{"workbook"});
  EXPECT_EQ(r.report_error.rfind("Excel: ", 0), 0u) << r.report_error;
  EXPECT_GT(r.report_error.size(), std::string("Excel: ").size());
  EXPECT_FALSE(t->mail.mail_busy);
  EXPECT_EQ(t->status_line, "πριν");
  EXPECT_EQ(processes.started().size(), 1u) << "nothing opened";
  std::filesystem::remove(book);

  // No thread for the write: the same line at once, and the next send is taken again.
  r.report_error.clear();
  refuse_worker_threads_for_tests(true);
  mail_report(*t, false, true);
  refuse_worker_threads_for_tests(false);
  EXPECT_EQ(finish_mail(*t), std::vector<std::string>{"workbook"});
  EXPECT_EQ(r.report_error.rfind("Excel: ", 0), 0u) << r.report_error;
  EXPECT_FALSE(t->mail.mail_busy);

  // The session ends while the workbook is written: that user's mail is not sent, and the
  // menu is usable again.
  r.report_error.clear();
  mail_report(*t, false, true);
  ASSERT_TRUE(t->mail.mail_busy);
  t->session.session += 1;
  EXPECT_EQ(finish_mail(*t), std::vector<std::string>{"workbook"});
  EXPECT_FALSE(t->mail.mail_busy);
  EXPECT_FALSE(t->mail.pending_mail);
  EXPECT_EQ(r.report_error, "");
  EXPECT_EQ(processes.started().size(), 1u);
}
