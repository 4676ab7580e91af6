// Results of report runs and PDF downloads.
#include <any>

#include "app/dispatch.h"
#include "app/export/excel_worker.h"
#include "app/export/report_mail.h"
#include "app/reports/report_run.h"
#include "app/reports/toolbar.h"
#include "base/free_later.h"
#include "platform/platform.h"

void apply_report_done(App& app, ReportDone& m) {
  ReportState& r = app.reports;
  if (m.generation != r.generation) {  // a newer request is in flight
    free_in_background(std::move(m));
    return;
  }
  if (!m.result) {
    show_or_expire(app, m.result.error(), r.report_error);
    return;
  }
  if (!r.run.demo) app.status_line = "Ενημέρωση " + local_time_of_day();
  if (r.loaded_report) free_in_background(std::move(*r.loaded_report));
  r.loaded_report = LoadedReport{share_reply(std::move(m.result.value())), r.run.page, r.run.period_text, r.run.request};
  // The worker has built the page (a big reply takes a good part of a second).
  if (auto* prepared = std::any_cast<PreparedView>(&m.prepared))
    adopt_report_view(r, std::move(*prepared));
  else
    rebuild_report_view(r);
}

void apply_pdf_done(App& app, PdfDone& m) {
  ReportState& r = app.reports;
  r.pdf_loading = false;
  if (!m.result) {
    // Shown like any other failure: a refused PDF does not end the session.
    r.report_error = api_error_text(m.result.error());
    return;
  }
  DownloadedFile& file = m.result.value();
  std::string_view bytes(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
  if (!looks_like_pdf(bytes)) {
    r.report_error = std::string(kNotAPdf);
    return;
  }
  auto path = platform::ask_for_file({true, pdf_file_name(file.name), {{"PDF", {"pdf"}}}});
  if (!path) return;
  if (auto err = platform::replace_file(*path, bytes)) {
    r.report_error = "Αποθήκευση: " + *err;
    return;
  }
  (void)platform::open_document(*path);
  app.status_line = "Αποθηκεύτηκε " + platform::utf8_of_path(*path);
}

void apply_mail_done(App& app, MailDone& m) {
  apply_mail_done(m, app.mail.mail_busy, app.reports.report_error, app.status_line);
}

void apply_excel_done(App& app, ExcelDone& m) {
  apply_excel_done(m, app.mail.excel_busy, app.reports.report_error, app.status_line);
}
