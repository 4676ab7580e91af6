// What the report toolbar's export buttons ask for: the workbook saved where the user
// chooses, and a mail of the report on screen.
#pragma once
#include <variant>

#include "app/export/report_mail.h"

struct App;

namespace act {
// "⬇ Excel".
struct ExportExcel {};
// An entry of the "✉ Outlook ▾" menu: the attachments chosen.
struct MailReport {
  bool pdf = false;
  bool excel = false;
};
}  // namespace act

using ExportAction = std::variant<act::ExportExcel, act::MailReport>;

// The workbook of the report on screen: the save dialog with "{key}_{from}.xlsx", then the
// file written on a worker; its ExcelDone opens it and sets the status or error line
// (apply_excel_done). Nothing without such a report or while a save runs.
void export_excel(App& app);
// What the mail of the report on screen is made from: its view, its page's title, the
// custom title, the loaded report's period text, first day and request body, and with the
// workbook the view's tables as shown now. Needs report_on_screen (the caller checks).
ReportMailInputs report_mail_inputs(const App& app, bool pdf, bool excel);
// Composes the mail of the report on screen (its period text, first day and request) and
// starts the mail worker, or first the write of its workbook when that is chosen. Nothing
// without such a report or while a mail runs.
void mail_report(App& app, bool pdf, bool excel);
// The ExcelDone of a mail's workbook (attach_mail_workbook): the mail worker starts with
// it attached, or the mail ends with the writer's error.
void continue_report_mail(App& app, const ExcelDone& m);
