// Composing one report mail on the interface thread: the subject, the HTML body with the
// report's key figures, the attachment names, the job for the workbook attachment and the
// job for the mail worker; how the written workbook and the worker's result are applied.
// No drawing here.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "net/worker_message.h"
#include "app/export/excel_worker.h"
#include "app/export/mail_request.h"
#include "app/export/mail_state.h"
#include "base/text_helpers.h"
#include "base/json_read.h"
#include "model/view_model.h"

// "&", "<", ">" and the double quote as HTML entities (the apostrophe stays).
std::string html_escape(std::string_view text);

// Letters and digits (Unicode: accented Greek included) stay; every other character
// becomes "_".
std::string sanitize_file_name(std::string_view text);

// The private folder of the attachments (see platform::private_temp_folder), made when
// missing; `path` empty and `error` set when there is none. A missing folder does not stop
// a mail: each file written into it fails with that error in its own place.
struct AttachmentFolder {
  std::filesystem::path path;
  std::string error;
};
AttachmentFolder make_attachment_folder();

// Everything one mail is made from. The period, the date and the PDF request are those of
// the report on screen, so the mail, its workbook and its PDF all describe that report.
struct ReportMailInputs {
  const std::vector<ViewBlock>* view = nullptr;  // the view on screen; none: nothing is mailed
  std::string page_title;                        // the title of the page it is shown on
  std::string custom_title;                      // the report's own title, "" when none
  std::string period_text;                       // the loaded report's period text
  Date from;                                     // the first day of the loaded report's period
  std::optional<Json> report_request;            // the body that produced the loaded report
  bool pdf_offered = false;                      // the page has a PDF (pdf_available)
  bool has_client = false;                       // a server client exists
  bool pdf = false;                              // the chosen attachments
  bool excel = false;
  WorkbookSource workbook;                       // the tables as shown at the click, held; read when excel
  AttachmentFolder folder;                       // make_attachment_folder()
};

// The custom title when not empty (not trimmed), else the page title.
std::string mail_name(const ReportMailInputs& in);
// "{mail name} · {period}", unescaped.
std::string mail_subject(const ReportMailInputs& in);
// The HTML body: the mail name, the period and one row per card of the first Kpis block.
std::string mail_html_body(const ReportMailInputs& in);
// The mail name as a file-name stem: sanitized, "_" trimmed at both ends, at most 80
// characters and so many bytes that every attachment's whole name ("{stem}_{date}.xlsx")
// stays within kAttachmentNameBytes.
std::string mail_file_stem(std::string_view name);
// The attachments' path without extension: the folder, then "{stem}_{from as %Y-%m-%d}".
std::filesystem::path mail_base_path(const std::filesystem::path& folder, std::string_view stem, Date from);

// The line for the report error line when a mail cannot start.
struct MailStartError {
  std::string text;
};
// One mail composed: the job for the mail worker and, when the workbook is chosen, its
// write (start_excel_save), which runs first; the workbook joins the attachments once it
// is written (attach_mail_workbook).
struct ComposedMail {
  MailRequest request;
  std::optional<ExcelJob> workbook;
};
// The mail, with nothing written yet; or why it cannot start ("Excel: {}" with the
// folder's error when the workbook is chosen and there is no folder). Needs a view.
std::variant<ComposedMail, MailStartError> compose_report_mail(ReportMailInputs in);

// The menu's action over the state it touches: nothing without a view or while a mail
// runs; otherwise sets `mail_busy`, clears the error line and composes. On a failure
// `mail_busy` is cleared and the error line set.
std::optional<ComposedMail> begin_report_mail(ReportMailInputs in, bool& mail_busy, std::string& report_error);

// The ExcelDone of the mail's workbook, for the mail waiting in `mail.pending_mail`
// (taken): on a failure `mail_busy` cleared, "Excel: {}" on the error line and nothing to
// start; otherwise the mail with the workbook attached, for start_mail_report.
std::optional<MailRequest> attach_mail_workbook(const ExcelDone& m, MailState& mail, std::string& report_error);

// A MailDone: `mail_busy` cleared; a failure to the error line as "Outlook: {}", a success
// to the status line. The other line is left as it was.
void apply_mail_done(const MailDone& m, bool& mail_busy, std::string& report_error, std::string& status_line);
