#include "app/export/export_actions.h"

#include "app/actions.h"
#include "app/app.h"
#include "app/export/excel_worker.h"
#include "app/export/mail_worker.h"
#include "app/export/xlsx_workbook.h"
#include "app/reports/report_run.h"
#include "app/reports/toolbar.h"
#include "model/format.h"
#include "platform/platform.h"

namespace {
// The first day the loaded report was asked for; the criteria's when its body has none.
Date first_day_of(const LoadedReport& loaded, const ReportCriteria& c) {
  if (auto d = parse_date(text(loaded.request, "from"))) return *d;
  return period_range(c.period, c.from, c.to).first;
}

// The tables of the view on screen as they are shown now, held for a worker.
WorkbookSource shown_workbook(const ReportState& r) {
  WorkbookSource source;
  const std::shared_ptr<KeptPage>& page = r.view.page();
  if (!page) return source;
  if (page->indexed) {
    // The rows of an indexed page never change; what is shown of them is copied.
    source = workbook_source(page->view);
    source.keep = page;
  } else {
    // Plain blocks are sorted in place: the worker gets its own copy.
    auto copy = std::make_shared<const std::vector<ViewBlock>>(page->view);
    source = workbook_source(*copy);
    source.keep = copy;
  }
  return source;
}
}  // namespace

void export_excel(App& app) {
  ReportState& r = app.reports;
  const LoadedReport* loaded = report_on_screen(r, app.page);
  if (!loaded || app.mail.excel_busy) return;
  auto path = platform::ask_for_file({true, excel_file_name(app.page, r.criteria, local_today()), {{"Excel", {"xlsx"}}}});
  if (!path) return;
  ExcelJob job{shown_workbook(r), std::string(page_title(loaded->page)), loaded->period_text, *path};
  app.mail.excel_busy = true;
  start_excel_save(job_context(app), std::move(job));
}

ReportMailInputs report_mail_inputs(const App& app, bool pdf, bool excel) {
  const ReportState& r = app.reports;
  const LoadedReport& loaded = *r.loaded_report;
  ReportMailInputs in;
  in.view = &*r.view;
  in.page_title = std::string(page_title(loaded.page));
  in.custom_title = r.report_title;
  in.period_text = loaded.period_text;
  in.from = first_day_of(loaded, r.criteria);
  if (loaded.request.is_object()) in.report_request = loaded.request;
  in.pdf_offered = pdf_available(loaded.page, app.session.meta);
  in.has_client = app.session.api != nullptr;
  in.pdf = pdf;
  in.excel = excel;
  if (excel) in.workbook = shown_workbook(r);
  return in;
}

void mail_report(App& app, bool pdf, bool excel) {
  ReportState& r = app.reports;
  if (!report_on_screen(r, app.page) || app.mail.mail_busy) return;
  ReportMailInputs in = report_mail_inputs(app, pdf, excel);
  in.folder = make_attachment_folder();
  auto composed = begin_report_mail(std::move(in), app.mail.mail_busy, r.report_error);
  if (!composed) return;
  if (!composed->workbook) {
    start_mail_report(job_context(app), std::move(composed->request));
    return;
  }
  // The mail starts from the workbook's ExcelDone (continue_report_mail).
  app.mail.pending_mail = PendingMail{std::move(composed->request), app.session.session};
  start_excel_save(job_context(app), std::move(*composed->workbook));
}

void continue_report_mail(App& app, const ExcelDone& m) {
  if (auto req = attach_mail_workbook(m, app.mail, app.reports.report_error)) start_mail_report(job_context(app), std::move(*req));
}

void apply_feature_action(App& app, ExportAction& action) {
  std::visit(
      [&](auto& a) {
        using T = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<T, act::ExportExcel>)
          export_excel(app);
        else
          mail_report(app, a.pdf, a.excel);
      },
      action);
}
