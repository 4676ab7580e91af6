// The workbook writes: the file the user chose, or a mail's attachment, is written on its
// own thread from the view as it was shown at the click, and one ExcelDone comes back; how
// a saved file's is applied.
#pragma once
#include <filesystem>
#include <string>

#include "net/worker_message.h"
#include "net/workers.h"
#include "app/export/xlsx_workbook.h"

// Everything the write reads, owned or shared: nothing the interface thread changes.
struct ExcelJob {
  WorkbookSource source;
  std::string title;
  std::string period;
  std::filesystem::path path;
  XlsxOptions options;
  bool for_mail = false;  // comes back in the ExcelDone
};

// The write itself, blocking.
ExcelDone write_excel_job(const ExcelJob& job);

// Starts the write on its own thread; it sends its ExcelDone and wakes the interface. A
// thread that cannot start sends a failed ExcelDone at once.
void start_excel_save(JobContext ctx, ExcelJob job);

// An ExcelDone of a saved file: `excel_busy` cleared; a failure to the error line as
// "Excel: {}", a success opens the file and says so on the status line.
void apply_excel_done(const ExcelDone& m, bool& excel_busy, std::string& report_error, std::string& status_line);
