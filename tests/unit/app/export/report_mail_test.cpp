// Composing a report mail: subject, HTML body, file names, the attachments chosen, the
// workbook attachment written after composing, the busy flag and the results applied.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "app/export/report_mail.h"
#include "model/table_helpers.h"
#include "python_peer.h"
#include "test_env.h"

namespace {

// A directory that exists for one test and is removed with everything in it. The process id and
// the counter keep tests and parallel runs apart.
struct Folder {
  std::filesystem::path path;
  Folder() {
    static int n = 0;
    path = std::filesystem::temp_directory_path() / ("orvanta_mail_" + test_env::pid() + "_" + std::to_string(n++));
    std::filesystem::create_directories(path);
  }
  ~Folder() { std::filesystem::remove_all(path); }
};

const std::string kPeriod = "Δευτέρα 03/03/2025 – Δευτέρα 31/03/2025";

// One table, hence one sheet in the workbook, between two blocks of key figures. The second block
// must not reach the mail body, and the odd label and note in the first show what gets escaped.
std::vector<ViewBlock> summary_view() {
  Table t = new_table("t", "Ανά τμήμα", {"Τμήμα", "Κλήσεις"});
  t.rows.push_back({text_cell("Πωλήσεις"), count_cell(12)});
  return {SectionBlock{"Σύνοψη", ""}, KpisBlock{{{"Κλήσεις", "1.234", "σύνολο"}, {"<SL> & \"80\"", "80%", "a'b"}}},
          TableBlock{t}, KpisBlock{{{"Δεύτερο", "9", ""}}}};
}

// The inputs keep a pointer to the view, so the caller's vector must outlive them. PDF and Excel
// are left for each test to choose.
ReportMailInputs inputs(const std::vector<ViewBlock>& view, const Folder& folder) {
  ReportMailInputs in;
  in.view = &view;
  in.page_title = "Σύνοψη";
  in.period_text = kPeriod;
  // This date ends up in the file names, as in "_2025-03-03"; the period text is used for reading
  // only.
  in.from = std::chrono::year{2025} / std::chrono::March / std::chrono::day{3};
  in.folder = AttachmentFolder{folder.path, ""};
  in.workbook = workbook_source(view);
  return in;
}

// The mail as the worker gets it: the workbook, when chosen, written as its own worker
// does and attached from its ExcelDone.
MailRequest with_workbook(ComposedMail composed) {
  if (!composed.workbook) return std::move(composed.request);
  // The state as it stands while a mail waits for its workbook: busy, with the request parked as
  // pending.
  MailState state{true, false, PendingMail{std::move(composed.request), 0}};
  std::string error;
  auto req = attach_mail_workbook(write_excel_job(*composed.workbook), state, error);
  EXPECT_EQ(error, "");
  // On failure an empty request comes back, so the caller's checks fail instead of an empty
  // optional being read.
  return req ? std::move(*req) : MailRequest{};
}

// The leaf is UTF-8. Going through u8string makes the path read it as such on Windows too, where a
// plain string would be taken in the local code page.
std::filesystem::path in_folder(const Folder& f, const std::string& leaf) {
  return f.path / std::filesystem::path(std::u8string(leaf.begin(), leaf.end()));
}
}  // namespace

TEST(ReportMail, EscapingAndFileNames) {
  // The apostrophe is left alone, which is enough inside text and double-quoted attributes.
  EXPECT_EQ(html_escape("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e'f");
  // Text that already looks like an entity is escaped again, so the reader sees exactly what was
  // typed.
  EXPECT_EQ(html_escape("&lt;"), "&amp;lt;");
  // Each character that is not a letter or number becomes one underscore, with no merging: ") ("
  // would give three. It works on characters, not bytes, so the four-byte emoji gives a single
  // underscore, and so does a byte that is not valid UTF-8.
  const std::vector<std::pair<std::string, std::string>> sanitized = {
      {"Μηνιαία/Πωλήσεις 2025", "Μηνιαία_Πωλήσεις_2025"},
      {"Αναπάντητοι (ομάδες)", "Αναπάντητοι__ομάδες_"},
      {"a.b-c d", "a_b_c_d"},
      {"Ωρες ① Ⅻ", "Ωρες_①_Ⅻ"},  // numbers of every kind stay
      {"x😀y", "x_y"},
      {"x\xffy", "x_y"},
  };
  for (const auto& [in, out] : sanitized) EXPECT_EQ(sanitize_file_name(in), out) << in;
  // The stem is the sanitized name with underscores trimmed from both ends: "(Σύνοψη)" becomes
  // "_Σύνοψη_" and then "Σύνοψη". Three spaces become three underscores and then nothing. The
  // length stops at 80 characters.
  const std::vector<std::pair<std::string, std::string>> stems = {
      {"Αναπάντητοι (ομάδες)", "Αναπάντητοι__ομάδες"},
      {"   ", ""},
      {"(Σύνοψη)", "Σύνοψη"},
      {std::string(90, 'a'), std::string(80, 'a')},
  };
  for (const auto& [in, out] : stems) EXPECT_EQ(mail_file_stem(in), out) << in;
  // Eighty of these letters would take 160 bytes, so here the limit in bytes decides and not the
  // one in characters: 104 + 1 + 10 + 5 = 120.
  std::string greek;
  for (int i = 0; i < 100; ++i) greek += "ώ";
  // 52 letters of two bytes: with "_", the date and ".xlsx" the name keeps within 120 bytes.
  EXPECT_EQ(mail_file_stem(greek).size(), 104u);
}

TEST(ReportMail, SubjectBodyAndAttachmentNames) {
  Folder folder;
  const auto view = summary_view();
  struct Case {
    std::string custom, page;
    std::string subject, leaf;
  };
  // The subject keeps the title as typed, while the file name takes its stem. A title of spaces is
  // not empty, so it still replaces the page title: the subject starts with the spaces and the
  // stem is empty, which leaves "_2025-03-03".
  const std::vector<Case> cases = {
      {"Μηνιαία/Πωλήσεις 2025", "Σύνοψη", "Μηνιαία/Πωλήσεις 2025 · " + kPeriod, "Μηνιαία_Πωλήσεις_2025_2025-03-03"},
      {"", "Αναπάντητοι (ομάδες)", "Αναπάντητοι (ομάδες) · " + kPeriod, "Αναπάντητοι__ομάδες_2025-03-03"},
      {"   ", "Σύνοψη", "    · " + kPeriod, "_2025-03-03"},
      {"A&B <x> \"q\"", "Σύνοψη", "A&B <x> \"q\" · " + kPeriod, "A_B__x___q_2025-03-03"},
  };
  for (const Case& c : cases) {
    auto in = inputs(view, folder);
    in.custom_title = c.custom;
    in.page_title = c.page;
    in.excel = true;
    auto composed = compose_report_mail(in);
    ASSERT_TRUE(std::holds_alternative<ComposedMail>(composed)) << std::get<MailStartError>(composed).text;
    ComposedMail& mail = std::get<ComposedMail>(composed);
    // Composing writes nothing: the workbook is a job of its own, for a worker.
    ASSERT_TRUE(mail.workbook);
    EXPECT_TRUE(mail.workbook->for_mail);
    // The request for owner-only permissions is made here, when composing; the write itself
    // happens later.
    EXPECT_TRUE(mail.workbook->options.owner_only);
    EXPECT_EQ(mail.workbook->path, in_folder(folder, c.leaf + ".xlsx"));
    EXPECT_FALSE(std::filesystem::exists(mail.workbook->path));
    // The workbook joins the attachments only once it has been written.
    EXPECT_TRUE(mail.request.attachments.empty());
    // This moves the composed mail away, so the checks on mail.workbook have to come before it.
    const MailRequest req = with_workbook(std::move(mail));
    EXPECT_EQ(req.subject, c.subject);
    EXPECT_EQ(req.base, in_folder(folder, c.leaf));
    ASSERT_EQ(req.attachments.size(), 1u);
    EXPECT_EQ(req.attachments[0], in_folder(folder, c.leaf + ".xlsx"));
    EXPECT_TRUE(std::filesystem::exists(req.attachments[0]));
    EXPECT_FALSE(req.pdf_body);
    // The title is escaped in the body though not in the subject, and the choice between the two
    // titles depends on emptiness alone, so spaces count as a title.
    EXPECT_NE(req.html_body.find("<b>" + html_escape(c.custom.empty() ? c.page : c.custom) + "</b>"), std::string::npos);
  }

  // The whole body: the first block of key figures only, every text escaped.
  auto in = inputs(view, folder);
  in.custom_title = "A&B";
  EXPECT_EQ(mail_html_body(in),
            "<div style=\"font-family:Segoe UI,Arial,sans-serif;font-size:11pt\"><p>Σας στέλνω την αναφορά <b>A&amp;B</b> "
            "για την περίοδο <b>Δευτέρα 03/03/2025 – Δευτέρα 31/03/2025</b>.</p>"
            "<table style=\"border-collapse:collapse;font-size:10.5pt\">"
            "<tr><td style=\"padding:3px 14px 3px 0;color:#52514e\">Κλήσεις</td>"
            "<td style=\"padding:3px 10px;font-weight:bold;text-align:right\">1.234</td>"
            "<td style=\"padding:3px 0;color:#898781\">σύνολο</td></tr>"
            "<tr><td style=\"padding:3px 14px 3px 0;color:#52514e\">&lt;SL&gt; &amp; &quot;80&quot;</td>"
            "<td style=\"padding:3px 10px;font-weight:bold;text-align:right\">80%</td>"
            "<td style=\"padding:3px 0;color:#898781\">a'b</td></tr>"
            "</table><p>Αναλυτικά στο συνημμένο αρχείο.</p></div><br>");
  // Without key figures the table is still written, only with no rows.
  const std::vector<ViewBlock> no_kpis{NoteBlock{"x"}};
  in.view = &no_kpis;
  EXPECT_NE(mail_html_body(in).find("font-size:10.5pt\"></table>"), std::string::npos);
}

TEST(ReportMail, TheWorkbookDescribesTheReportOnScreen) {
  Folder folder;
  const auto view = summary_view();
  auto in = inputs(view, folder);
  in.custom_title = "Μηνιαία/Πωλήσεις 2025";
  in.excel = true;
  auto composed = compose_report_mail(in);
  ASSERT_TRUE(std::holds_alternative<ComposedMail>(composed));
  const MailRequest req = with_workbook(std::move(std::get<ComposedMail>(composed)));
  ASSERT_EQ(req.attachments.size(), 1u);
#ifndef _WIN32
  struct stat st {};
  ASSERT_EQ(::stat(req.attachments[0].c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "an attachment is this user's alone";
#endif
  // The skip comes after the permission check, so that one also runs where Python is missing.
  SKIP_WITHOUT_PEER();
  Json book = peer::read_with("xlsx_read.py", req.attachments.at(0));
  ASSERT_EQ(list(book, "sheets").size(), 1u);
  const Json& sheet = list(book, "sheets")[0];
  EXPECT_EQ(text(sheet, "name"), "Ανά τμήμα");
  // The title must stand in row 2, in whichever column, with its slash kept: only file names are
  // sanitized.
  bool found = false;
  for (const Json& c : list(sheet, "cells"))
    found = found || (int_num(c, "r") == 2 && text(c, "v") == "Μηνιαία/Πωλήσεις 2025 · " + kPeriod);
  EXPECT_TRUE(found);
}

TEST(ReportMail, WhichAttachments) {
  Folder folder;
  const auto view = summary_view();
  // Stands for the request that loaded the report on screen. The PDF must ask for the same one, so
  // it is compared whole.
  const Json loaded = Json::parse(R"({"from":"2025-03-03","to":"2025-03-31","type":"summary"})");
  struct Case {
    const char* what;
    bool pdf, excel, offered, client, request;
    bool pdf_job;
    std::size_t workbooks;
  };
  // A PDF job needs all four: chosen, offered by the page, a client and the loaded request. Each
  // of the last three rows lacks one of them. Composing still succeeds then, with nothing
  // attached, and it is the mail worker that reports a mail with no attachment.
  const Case cases[] = {
      {"PDF", true, false, true, true, true, true, 0},
      {"PDF + Excel", true, true, true, true, true, true, 1},
      {"Excel", false, true, true, true, true, false, 1},
      {"PDF without a client", true, false, true, false, true, false, 0},
      {"PDF on a page without one", true, false, false, true, true, false, 0},
      {"PDF without the loaded request", true, false, true, true, false, false, 0},
  };
  for (const Case& c : cases) {
    auto in = inputs(view, folder);
    in.pdf = c.pdf;
    in.excel = c.excel;
    in.pdf_offered = c.offered;
    in.has_client = c.client;
    // Otherwise the optional stays empty, which is the last row's case.
    if (c.request) in.report_request = loaded;
    auto composed = compose_report_mail(in);
    ASSERT_TRUE(std::holds_alternative<ComposedMail>(composed)) << c.what;
    const MailRequest req = with_workbook(std::move(std::get<ComposedMail>(composed)));
    EXPECT_EQ(req.pdf_body.has_value(), c.pdf_job) << c.what;
    if (req.pdf_body) {
      EXPECT_EQ(*req.pdf_body, loaded) << c.what;  // the request of the report on screen
    }
    EXPECT_EQ(req.attachments.size(), c.workbooks) << c.what;
  }
}

TEST(ReportMail, BeginAndApply) {
  Folder folder;
  const auto view = summary_view();
  auto in = inputs(view, folder);
  in.excel = true;

  bool busy = false;
  // An old error shows both rules: a start that does nothing must leave it, and a start that
  // succeeds must clear it.
  std::string error = "παλιό σφάλμα";
  ReportMailInputs no_view = in;
  no_view.view = nullptr;
  // With no view there is nothing to mail, so neither the flag nor the error line is touched.
  EXPECT_FALSE(begin_report_mail(no_view, busy, error));
  EXPECT_FALSE(busy);
  EXPECT_EQ(error, "παλιό σφάλμα");

  auto req = begin_report_mail(in, busy, error);
  ASSERT_TRUE(req);
  EXPECT_TRUE(busy);
  EXPECT_EQ(error, "");
  // The flag set by the first call is what refuses this one.
  EXPECT_FALSE(begin_report_mail(in, busy, error));  // one mail at a time
  ASSERT_TRUE(req->workbook);
  EXPECT_FALSE(std::filesystem::exists(req->workbook->path)) << "composing writes nothing";

  // A folder that cannot be written into: the mail starts, its workbook's write fails on
  // the worker, and its ExcelDone ends the mail with "Excel: {}" and no mail worker.
  busy = false;
  ReportMailInputs unwritable = in;
  // A directory that does not exist fails for every user, whereas one without write permission
  // would still let root write.
  unwritable.folder.path = folder.path / "missing";
  auto doomed = begin_report_mail(unwritable, busy, error);
  ASSERT_TRUE(doomed && doomed->workbook);
  EXPECT_TRUE(busy);
  MailState state{busy, false, PendingMail{std::move(doomed->request), 0}};
  // The failed write takes the pending mail out, clears the busy flag and fills the error line, so
  // that a next mail can start.
  EXPECT_FALSE(attach_mail_workbook(write_excel_job(*doomed->workbook), state, error));
  // The state holds a copy of the flag, so it has to be copied back for the calls that follow.
  busy = state.mail_busy;
  EXPECT_FALSE(busy);
  EXPECT_FALSE(state.pending_mail);
  EXPECT_EQ(error.rfind("Excel: ", 0), 0u);
  // "Excel: " is seven characters, so something of the system's own text must follow it.
  EXPECT_GT(error.size(), 7u);

  // A folder that could not be made does not stop the mail: the workbook fails with its
  // own error, and a mail of the PDF alone goes to the worker, whose write of the PDF fails.
  ReportMailInputs no_folder = in;
  // The path is empty and the reason is kept beside it, so whoever needs the folder can report why
  // it is missing.
  no_folder.folder = AttachmentFolder{{}, "/tmp/x: Permission denied"};
  EXPECT_FALSE(begin_report_mail(no_folder, busy, error));
  EXPECT_FALSE(busy);
  EXPECT_EQ(error, "Excel: /tmp/x: Permission denied");
  // The same folder with only the PDF chosen. Nothing has to be written while composing, so the
  // mail starts and carries the folder's error along for the worker.
  no_folder.excel = false;
  no_folder.pdf = no_folder.pdf_offered = no_folder.has_client = true;
  no_folder.report_request = Json::object();
  auto pdf_only = begin_report_mail(no_folder, busy, error);
  ASSERT_TRUE(pdf_only);
  EXPECT_TRUE(busy);
  EXPECT_EQ(error, "");
  EXPECT_FALSE(pdf_only->workbook);
  EXPECT_TRUE(pdf_only->request.pdf_body);
  EXPECT_TRUE(pdf_only->request.attachments.empty());
  EXPECT_EQ(pdf_only->request.folder_error, "/tmp/x: Permission denied");
  // The base is then the bare file name.
  EXPECT_TRUE(pdf_only->request.base.is_relative() && !pdf_only->request.base.has_parent_path()) << "no folder is made up";
  busy = false;
  // The flag was reset just before, because a busy flag would make this call return nothing and
  // there would be no request to read.
  EXPECT_EQ(begin_report_mail(in, busy, error)->request.folder_error, "") << "a folder that exists";
  busy = false;

  struct Case {
    MailDone done;
    std::string error, status;
  };
  // A failure goes to the error line behind "Outlook: " and leaves the status as it was. A success
  // replaces the status and leaves the error line alone. The busy flag is cleared in both.
  const Case cases[] = {
      {{true, "δεν δημιουργήθηκε συνημμένο"}, "Outlook: δεν δημιουργήθηκε συνημμένο", "Ενημέρωση 10:00:00"},
      {{false, "Άνοιξε."}, "πριν", "Άνοιξε."},
  };
  for (const Case& c : cases) {
    bool b = true;
    std::string e = "πριν", s = "Ενημέρωση 10:00:00";
    apply_mail_done(c.done, b, e, s);
    EXPECT_FALSE(b);
    EXPECT_EQ(e, c.error);
    EXPECT_EQ(s, c.status);
  }
}

TEST(ReportMail, TheWrittenWorkbookStartsTheMail) {
  // Nothing exists at this path. Attaching takes it from the result as given, so the test needs no
  // file.
  const std::filesystem::path book = "/run/user/1000/orvanta/Σύνοψη_2025-03-03.xlsx";
  struct Case {
    const char* what;
    bool pending;
    std::optional<std::string> error;
    bool starts;
    std::string line;
  };
  // Only a written workbook with a mail waiting for it starts the mail worker. A failed write ends
  // the waiting mail with its error. A result that no mail waits for changes no line, but still
  // clears the flag.
  const Case cases[] = {
      {"written", true, std::nullopt, true, "πριν"},
      {"not written", true, "No space left on device", false, "Excel: No space left on device"},
      {"no mail waits for it", false, std::nullopt, false, "πριν"},
  };
  for (const Case& c : cases) {
    MailState state;
    state.mail_busy = true;
    if (c.pending) {
      MailRequest waiting;
      waiting.subject = "Σύνοψη";
      state.pending_mail = PendingMail{waiting, 3};
    }
    std::string line = "πριν";
    // The line is passed by reference and starts with a text of its own, so an unwanted change to
    // it would show.
    auto req = attach_mail_workbook(ExcelDone{book, c.error, true}, state, line);
    EXPECT_EQ(req.has_value(), c.starts) << c.what;
    EXPECT_EQ(state.mail_busy, c.starts) << c.what << ": busy until the mail worker's own result";
    EXPECT_FALSE(state.pending_mail) << c.what;
    EXPECT_EQ(line, c.line) << c.what;
    // The request that comes out is the one that waited, with its subject kept and the workbook as
    // its only attachment.
    if (req) {
      EXPECT_EQ(req->subject, "Σύνοψη");
      EXPECT_EQ(req->attachments, std::vector<std::filesystem::path>{book});
    }
  }
}
