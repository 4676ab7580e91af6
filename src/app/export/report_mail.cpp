/*
 * Turns the report on screen into a MailRequest, with an ExcelJob beside it when a workbook is
 * chosen, and applies what the workers send back. begin_report_mail takes the mail_busy flag and
 * composes; a mail with a workbook then waits in pending_mail until attach_mail_workbook releases
 * it, and apply_mail_done ends the job. Each way a mail can end must clear mail_busy, or no
 * further mail could start. The attachments themselves are not written here, only their paths and
 * jobs are prepared.
 */
#include "app/export/report_mail.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdio>
#include <system_error>
#include <utility>

#include "app/export/eml_message.h"
#include "platform/platform.h"

namespace {
// Counts characters, while kStemBytes counts bytes, and whichever limit is reached first cuts the
// stem. A Greek letter takes two bytes, so 80 of them need 160.
constexpr std::size_t kStemChars = 80;
// "_", the from date and the longest extension follow the stem: "_2025-03-03.xlsx".
constexpr std::size_t kStemBytes = kAttachmentNameBytes - 16;

// The pieces go around a card's label, value and sub, in that order; mail_html_body picks them by
// index.
constexpr std::string_view kRowTemplate[] = {
    "<tr><td style=\"padding:3px 14px 3px 0;color:#52514e\">",
    "</td><td style=\"padding:3px 10px;font-weight:bold;text-align:right\">",
    "</td><td style=\"padding:3px 0;color:#898781\">",
    "</td></tr>",
};
constexpr std::string_view kBodyTemplate[] = {
    "<div style=\"font-family:Segoe UI,Arial,sans-serif;font-size:11pt\"><p>Σας στέλνω την αναφορά <b>",
    "</b> για την περίοδο <b>",
    "</b>.</p><table style=\"border-collapse:collapse;font-size:10.5pt\">",
    "</table><p>Αναλυτικά στο συνημμένο αρχείο.</p></div><br>",
};

std::string iso(Date d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(d.year()), static_cast<unsigned>(d.month()),
                static_cast<unsigned>(d.day()));
  return buf;
}

// The number types are tested apart because digits are not alphabetic in Unicode. Signs such as
// "²" count as numbers and stay.
bool letter_or_digit(UChar32 c) {
  if (u_hasBinaryProperty(c, UCHAR_ALPHABETIC)) return true;
  auto t = u_charType(c);
  return t == U_DECIMAL_DIGIT_NUMBER || t == U_LETTER_NUMBER || t == U_OTHER_NUMBER;
}
}  // namespace

std::string html_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Going byte by byte is enough for UTF-8, since these four ASCII characters never occur inside a
  // longer sequence.
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string sanitize_file_name(std::string_view text) {
  std::string out;
  int32_t i = 0;
  const auto n = static_cast<int32_t>(text.size());
  while (i < n) {
    int32_t start = i;
    UChar32 c;
    // Moves i past one whole character and gives a negative c for malformed bytes, which then
    // become "_" as well. "A/B 1" gives "A_B_1".
    U8_NEXT(text.data(), i, n, c);
    if (c >= 0 && letter_or_digit(c))
      out.append(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
    else
      out += '_';
  }
  return out;
}

AttachmentFolder make_attachment_folder() {
  AttachmentFolder f;
  if (auto dir = platform::private_temp_folder(&f.error)) {
    f.path = *dir;
    f.error.clear();
  }
  return f;
}

std::string mail_name(const ReportMailInputs& in) { return in.custom_title.empty() ? in.page_title : in.custom_title; }

std::string mail_subject(const ReportMailInputs& in) { return mail_name(in) + " · " + in.period_text; }

std::string mail_html_body(const ReportMailInputs& in) {
  std::string rows;
  if (in.view) {
    for (const ViewBlock& b : *in.view) {
      const auto* kpis = std::get_if<KpisBlock>(&b);
      if (!kpis) continue;
      for (const KpiCard& card : kpis->cards) {
        rows += kRowTemplate[0];
        rows += html_escape(card.label);
        rows += kRowTemplate[1];
        rows += html_escape(card.value);
        rows += kRowTemplate[2];
        rows += html_escape(card.sub);
        rows += kRowTemplate[3];
      }
      break;  // only the first block of key figures
    }
  }
  std::string body(kBodyTemplate[0]);
  body += html_escape(mail_name(in));
  body += kBodyTemplate[1];
  body += html_escape(in.period_text);
  body += kBodyTemplate[2];
  body += rows;
  body += kBodyTemplate[3];
  return body;
}

std::string mail_file_stem(std::string_view name) {
  std::string s = sanitize_file_name(name);
  std::size_t a = s.find_first_not_of('_');
  if (a == std::string::npos) return {};
  s = s.substr(a, s.find_last_not_of('_') - a + 1);
  // Cut after kStemChars characters or kStemBytes bytes, never inside a character.
  std::size_t chars = 0, i = 0;
  while (i < s.size() && chars < kStemChars) {
    std::size_t next = i + 1;
    while (next < s.size() && (static_cast<unsigned char>(s[next]) & 0xC0) == 0x80) ++next;
    // Tested before i moves, so i stays at the end of the last whole character that fits and the
    // resize cannot split one.
    if (next > kStemBytes) break;
    i = next;
    ++chars;
  }
  s.resize(i);
  return s;
}

std::filesystem::path mail_base_path(const std::filesystem::path& folder, std::string_view stem, Date from) {
  // Built through u8string so the bytes are read as UTF-8 whatever the system's narrow encoding
  // is. "Sales" and 3 March 2025 give "Sales_2025-03-03".
  std::string leaf = std::string(stem) + "_" + iso(from);
  return folder / std::filesystem::path(std::u8string(leaf.begin(), leaf.end()));
}

std::variant<ComposedMail, MailStartError> compose_report_mail(ReportMailInputs in) {
  const std::string name = mail_name(in);
  ComposedMail composed;
  MailRequest& req = composed.request;
  req.base = mail_base_path(in.folder.path, mail_file_stem(name), in.from);
  // Without a folder nothing is written anywhere else (a relative path would land in the
  // working folder): every write fails with the folder's error.
  if (in.folder.path.empty()) {
    req.folder_error = in.folder.error;
    // The text must not stay empty here, because an empty folder_error is how later steps
    // recognise a usable folder.
    if (req.folder_error.empty()) req.folder_error = std::make_error_code(std::errc::no_such_file_or_directory).message();
  }
  req.subject = mail_subject(in);
  req.html_body = mail_html_body(in);
  if (in.excel) {
    std::filesystem::path xlsx = req.base;
    xlsx += ".xlsx";
    // A chosen workbook stops the mail at once. A mail with only a PDF is still composed and
    // carries folder_error to the worker.
    if (!req.folder_error.empty()) return MailStartError{"Excel: " + req.folder_error};
    // A big report takes seconds to write: a worker does it, and the mail waits for it.
    ExcelJob job{std::move(in.workbook), name, in.period_text, xlsx, {}, true};
    job.options.owner_only = true;
    composed.workbook = std::move(job);
  }
  // If one of these conditions is missing, the PDF is left out without an error. The request body
  // is moved, so in.report_request must not be read after this.
  if (in.pdf && in.pdf_offered && in.has_client && in.report_request) req.pdf_body = std::move(*in.report_request);
  return composed;
}

std::optional<ComposedMail> begin_report_mail(ReportMailInputs in, bool& mail_busy, std::string& report_error) {
  // Tested before anything is changed, so a refused call leaves the running mail's flag and the
  // error line as they were.
  if (!in.view || mail_busy) return std::nullopt;
  mail_busy = true;
  report_error.clear();
  auto composed = compose_report_mail(std::move(in));
  if (auto* err = std::get_if<MailStartError>(&composed)) {
    mail_busy = false;
    report_error = std::move(err->text);
    return std::nullopt;
  }
  return std::move(std::get<ComposedMail>(composed));
}

std::optional<MailRequest> attach_mail_workbook(const ExcelDone& m, MailState& mail, std::string& report_error) {
  // Emptied before the outcome is looked at, so a failed workbook leaves no old mail behind for a
  // later ExcelDone to send.
  std::optional<PendingMail> pending = std::exchange(mail.pending_mail, std::nullopt);
  if (!pending || m.error) {
    mail.mail_busy = false;
    if (m.error) report_error = "Excel: " + *m.error;
    return std::nullopt;
  }
  // mail_busy stays set, because the mail job itself is still to run.
  pending->request.attachments.push_back(m.path);
  return std::move(pending->request);
}

void apply_mail_done(const MailDone& m, bool& mail_busy, std::string& report_error, std::string& status_line) {
  mail_busy = false;
  if (m.failed)
    report_error = "Outlook: " + m.text;
  else
    status_line = m.text;
}
