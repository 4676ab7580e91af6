// Stand-in until the mail client hand-over is built: no attachment is produced yet.
#include "app/export/mail.h"

#include "net/api_client.h"

MailDone deliver_mail(const MailRequest&, std::optional<DownloadedFile>) {
  return MailDone{true, "δεν δημιουργήθηκε συνημμένο"};
}

void start_mail_report(JobContext ctx, MailRequest req) {
  // Read before req moves into the job below. A mail without a PDF body asks start_job for no
  // client.
  bool needs_client = req.pdf_body.has_value();
  start_job(
      std::move(ctx),
      [req = std::move(req)](const JobContext& job) -> WorkerPayload {
        std::optional<DownloadedFile> pdf;
        if (req.pdf_body) {
          auto file = post_json_download(*job.api, "/report/pdf", *req.pdf_body);
          // A failed download ends the job here with the request's error text, so deliver_mail
          // runs only when the PDF has arrived or none was wanted.
          if (!file) return MailDone{true, api_error_text(file.error())};
          pdf = std::move(file.value());
        }
        return deliver_mail(req, std::move(pdf));
      },
      [](ApiError e) -> WorkerPayload { return MailDone{true, std::move(e.text)}; }, needs_client);
}
