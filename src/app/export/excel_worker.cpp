/*
 * Writes a workbook on a worker thread and reports back through an ExcelDone, whose optional error
 * tells failure from success.
 */
#include "app/export/excel_worker.h"

#include <memory>
#include <utility>

#include "platform/platform.h"

ExcelDone write_excel_job(const ExcelJob& job) {
  return ExcelDone{job.path, write_report_xlsx(job.source, job.title, job.period, job.path, job.options), job.for_mail};
}

void start_excel_save(JobContext ctx, ExcelJob job) {
  // Shared, so the failure handler still knows the path once the body has taken the job.
  auto held = std::make_shared<const ExcelJob>(std::move(job));
  // Both handlers return the job's path and for_mail, so a failed write still reaches the right
  // branch in dispatch.
  start_worker(
      std::move(ctx), [held](const JobContext&) -> WorkerPayload { return write_excel_job(*held); },
      [path = held->path, for_mail = held->for_mail](ApiError e) -> WorkerPayload {
        return ExcelDone{path, std::move(e.text), for_mail};
      },
      false);
}

void apply_excel_done(const ExcelDone& m, bool& excel_busy, std::string& report_error, std::string& status_line) {
  // Cleared before the error test, so a failure also frees the flag.
  excel_busy = false;
  if (m.error) {
    report_error = "Excel: " + *m.error;
    return;
  }
  (void)platform::open_document(m.path);
  status_line = "Αποθηκεύτηκε " + platform::utf8_of_path(m.path);
}
