// What the report toolbar's export buttons ask for: the workbook saved where the user
// chooses, and a mail of the report on screen.
#pragma once
#include <variant>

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

// The workbook of the report on screen: the save dialog with "{key}_{from}.xlsx", the
// file written, opened, and the status or error line set. Nothing without such a report.
void export_excel(App& app);
// Composes the mail of the report on screen (its period text, first day and request) and
// starts the mail worker. Nothing without such a report or while a mail runs.
void mail_report(App& app, bool pdf, bool excel);
