/*
 * Carries one mail job from its request to a single MailDone. A wanted PDF is downloaded and
 * written first, then PowerShell runs the Outlook script on the attachment paths, and the verdict
 * on that run either ends the job or leads to an .eml file opened with the default mail program.
 * The list of attachments must be complete before the script runs, because both ways of sending
 * read it. Helpers that return an optional string give an error text, and an empty optional means
 * success.
 */
#include "app/export/mail_worker.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "net/api_client.h"
#include "app/export/eml_message.h"
#include "app/export/outlook_script.h"
#include "platform/platform.h"

namespace {
constexpr const char* kNoAttachment = "δεν δημιουργήθηκε συνημμένο";
constexpr const char* kNoClient = "δεν υπάρχει σύνδεση με διακομιστή";

// Appends instead of replacing, so a dot already in the name loses nothing: "a.b" with ".pdf"
// gives "a.b.pdf".
std::filesystem::path with_extension(const std::filesystem::path& base, const char* ext) {
  std::filesystem::path p = base;
  p += ext;
  return p;
}

std::string utf8_of(const std::filesystem::path& p) {
  auto u = p.u8string();
  return std::string(u.begin(), u.end());
}

// The file's last path component as shown text; invalid sequences become U+FFFD.
std::string shown_name(const std::filesystem::path& p) {
  std::string raw = utf8_of(p.filename());
  std::string out;
  std::size_t i = 0;
  while (i < raw.size()) {
    auto c = static_cast<unsigned char>(raw[i]);
    // The lead byte gives the sequence length, so 0xCE (110 in its top bits) means 2. A stray
    // continuation byte such as 0x80 gives 0 and is rejected.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // The length test comes before the loop so that raw[i + k] stays inside the string. Control
    // characters below 0x20 are rejected too, which keeps line breaks out of the shown name.
    bool ok = n > 0 && i + n <= raw.size() && c >= 0x20;
    for (std::size_t k = 1; ok && k < n; ++k) ok = (static_cast<unsigned char>(raw[i + k]) & 0xC0) == 0x80;
    if (ok) {
      out.append(raw, i, n);
      i += n;
    } else {
      // Only one byte is skipped, so a valid character right after a broken one survives: C3 41
      // becomes U+FFFD and then "A".
      out += "\xEF\xBF\xBD";
      i += 1;
    }
  }
  return out;
}

std::optional<std::string> read_whole(const std::filesystem::path& p, std::string& bytes) {
  std::error_code ec;
  std::filesystem::file_status st = std::filesystem::status(p, ec);
  if (ec) return ec.message();
  if (!std::filesystem::is_regular_file(st)) return std::make_error_code(std::errc::invalid_argument).message();
  // Cleared so that an older errno is not reported as this file's error; EIO stands in when the
  // stream fails without setting one.
  errno = 0;
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::string(std::strerror(errno ? errno : EIO));
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) return std::string(std::strerror(errno ? errno : EIO));
  return std::nullopt;
}

// No program took the unsent message: where it lies, so the user can open it by hand, and
// the system's text when there is one.
std::string draft_not_opened(const std::filesystem::path& eml, const std::string& why) {
  std::string text = "το πρόχειρο μήνυμα (.eml) δεν άνοιξε με το προεπιλεγμένο πρόγραμμα email";
  if (!why.empty()) text += " (" + why + ")";
  return text + "· ανοίξτε το χειροκίνητα: " + platform::utf8_of_path(eml);
}

// The unsent message beside the attachments, opened with the default mail program.
MailDone write_and_open_eml(const MailRequest& req, std::string_view success_text) {
  std::vector<EmlAttachment> files;
  for (const auto& path : req.attachments) {
    EmlAttachment a{shown_name(path), {}};
    if (auto err = read_whole(path, a.bytes)) return MailDone{true, *err};  // nothing written yet
    files.push_back(std::move(a));
  }
  std::filesystem::path eml = req.attachments.front();
  // The draft takes the first attachment's name, "x.pdf" giving "x.eml". front() needs a non-empty
  // list, which mail_report_thread checks before it gets here.
  eml.replace_extension(".eml");
  if (auto err = platform::replace_private_file(eml, build_eml_message(req.subject, req.html_body, files)))
    return MailDone{true, *err};
  if (auto err = platform::open_document_awaiting_opener(eml, kDraftOpenerWait))
    return MailDone{true, draft_not_opened(eml, *err)};
  return MailDone{false, std::string(success_text)};
}
}  // namespace

MailDone mail_report_thread(const ApiClient* client, MailRequest req) {
  if (req.pdf_body) {
    if (!client) return MailDone{true, kNoClient};
    auto file = post_json_download(*client, "/report/pdf", *req.pdf_body);
    if (!file) return MailDone{true, api_error_text(file.error())};
    const auto& bytes = file.value().bytes;
    // Checked before the path is used, because without a folder the base is relative and the PDF
    // would land in the working folder.
    if (!req.folder_error.empty()) return MailDone{true, req.folder_error};
    std::filesystem::path pdf = with_extension(req.base, ".pdf");
    std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (auto err = platform::replace_private_file(pdf, data)) return MailDone{true, *err};
    // The PDF goes ahead of a workbook already in the list, and so also gives its name to a
    // fallback .eml.
    req.attachments.insert(req.attachments.begin(), pdf);
  }
  if (req.attachments.empty()) return MailDone{true, kNoAttachment};

  std::optional<std::filesystem::path> powershell = platform::powershell_program();
  platform::ChildOutcome run;
  if (powershell) {
    std::vector<std::string> paths;
    for (const auto& p : req.attachments) paths.push_back(utf8_of(p));
    run = platform::run_child(platform::ChildProcess{*powershell, outlook_script_args(),
                                                     outlook_script_env(req.subject, req.html_body, paths), true});
    // A child that was not awaited has no exit code to trust. Clearing started leads to NotStarted
    // and its system error, instead of a code of 0 being read as an opened message.
    if (run.started && !run.error.empty()) run.started = false;  // not awaited
  }
  const VerdictRule& rule = verdict_rule(script_verdict(powershell.has_value(), run.started, run.exit_code));
  if (rule.verdict == ScriptVerdict::NotStarted) return MailDone{true, run.error};
  // Opened and BodyNotFilled both stop here: a message window already exists, and an .eml would be
  // a second draft.
  if (!rule.fallback) return MailDone{rule.failed, std::string(rule.text)};
  return write_and_open_eml(req, rule.text);
}

void start_mail_report(JobContext ctx, MailRequest req) {
  const bool needs_client = req.pdf_body.has_value();
  start_worker(
      std::move(ctx),
      [req = std::move(req)](const JobContext& c) mutable -> WorkerPayload {
        return mail_report_thread(c.api.get(), std::move(req));
      },
      [](ApiError e) -> WorkerPayload { return MailDone{true, std::move(e.text)}; }, needs_client);
}
