// The report toolbar's downloads against the stand-in companion server, without a window:
// the PDF is asked for with the criteria as they are at the click (a period chosen since
// the run counts), checked, saved where the user chose and opened; the workbook keeps the
// shown report's page and period, and the mail's workbook, like the saved one, the rows in
// their order at the click.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "../unit/fake_processes.h"
#include "../unit/python_peer.h"
#include "app/actions.h"
#include "app/app.h"
#include "app/dispatch.h"
#include "app/export/outlook_script.h"
#include "app/export/xlsx_workbook.h"
#include "app/reports/report_run.h"
#include "app/session/login.h"
#include "app/shell/navigation.h"
#include "app_session.h"
#include "companion_process.h"
#include "net/api_client.h"
#include "platform/platform.h"

using namespace std::chrono_literals;

using nettest::Appdata;
using nettest::frames_until;

namespace {
struct Folder {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("orvanta_toolbar_" + std::to_string(::getpid()));
  Folder() {
    std::filesystem::create_directories(dir);
    ::setenv("APPDATA", dir.c_str(), 1);
  }
  ~Folder() {
    ::unsetenv("APPDATA");
    std::filesystem::remove_all(dir);
  }
};

std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}  // namespace

TEST(ReportToolbar, PdfOfTheCurrentCriteriaAndTheShownWorkbook) {
  nettest::CompanionServer server(ORVANTA_SOURCE_DIR "/demo");
  ASSERT_TRUE(server.started());
  Folder folder;
  FakeProcesses processes;
  std::vector<platform::FileDialog> asked;
  std::filesystem::path answer;
  platform::set_file_dialog_for_tests([&](const platform::FileDialog& d) -> std::optional<std::filesystem::path> {
    asked.push_back(d);
    return answer;
  });

  auto app = build_app();
  ASSERT_TRUE(nettest::log_in(*app, server, "maria", "secret"));
  ASSERT_TRUE(app->session.logged_in) << app->session.login_message;
  change_page(*app, Page::Summary);
  ASSERT_TRUE(frames_until(*app, [&] { return !app->reports.report_loading; }));
  ASSERT_TRUE(app->reports.loaded_report) << app->reports.report_error;
  const std::string shown_period = app->reports.loaded_report->period_text;

  // Yesterday chosen since the report arrived: the PDF follows the criteria.
  app->reports.criteria.period = 1;
  const Json fresh = report_params(app->reports, Page::Summary, app->session.meta);
  answer = folder.dir / "σύνοψη.pdf";
  Actions actions{ReportAction{act::DownloadPdf{}}};
  apply_actions(*app, actions);
  EXPECT_TRUE(app->reports.pdf_loading);
  ASSERT_TRUE(frames_until(*app, [&] { return !app->reports.pdf_loading; }));
  EXPECT_EQ(app->reports.report_error, "");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].suggested_name, "summary_" + text(fresh, "from") + ".pdf");
  const std::string pdf = read_file(answer);
  EXPECT_EQ(pdf.rfind("%PDF-1.4\n% " + fresh.dump() + "\n", 0), 0u) << pdf.substr(0, 200);
  EXPECT_EQ(app->status_line, "Αποθηκεύτηκε " + platform::utf8_of_path(answer));
  ASSERT_EQ(processes.started().size(), 1u);
  EXPECT_EQ(processes.started()[0].args, std::vector<std::string>{answer.string()});

  // The workbook: named after the criteria, titled and dated after the shown report.
  answer = folder.dir / "βιβλίο.xlsx";
  const std::shared_ptr<KeptPage> page = app->reports.view.page();
  ASSERT_TRUE(page && page->indexed);
  const std::vector<const Table*> tables = collect_export_tables(page->view);
  std::size_t sorted = tables.size();  // the first table of several text rows
  for (std::size_t i = 0; i < tables.size() && sorted == tables.size(); ++i)
    if (shown_row_count(*tables[i]) > 1 && !tables[i]->headers.empty() && shown_row(*tables[i], 0)[0].kind == CellKind::Text)
      sorted = i;
  ASSERT_LT(sorted, tables.size());
  std::vector<std::string> order_at_click;
  for (std::size_t i = 0; i < shown_row_count(*tables[sorted]); ++i)
    order_at_click.emplace_back(shown_row(*tables[sorted], i)[0].text);
  Actions excel{ExportAction{act::ExportExcel{}}};
  apply_actions(*app, excel);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].suggested_name, "summary_" + text(fresh, "from") + ".xlsx");
  EXPECT_TRUE(app->mail.excel_busy) << "written on a worker";
  // Sorted twice on the interface thread while it is written (the order ends reversed
  // from the first click's): the workbook keeps the order of its own click.
  ViewState state = initial_view_state(page->index);
  ViewSortKeys keys;
  for (int k = 0; k < 2; ++k) {
    ViewPatch patch = sort_patch(page->index, state, keys, sorted, 0);
    apply_patch(page->view, page->index, patch);
  }
  ASSERT_TRUE(frames_until(*app, [&] { return !app->mail.excel_busy; }));
  EXPECT_EQ(app->reports.report_error, "");
  EXPECT_EQ(app->status_line, "Αποθηκεύτηκε " + platform::utf8_of_path(answer));
  Json book = peer::read_with("xlsx_read.py", answer);
  ASSERT_TRUE(book.is_object());
  ASSERT_GT(list(book, "sheets").size(), sorted);
  std::vector<std::string> written(order_at_click.size());
  for (const Json& c : list(list(book, "sheets").at(sorted), "cells")) {
    const auto r = int_num(c, "r");
    if (int_num(c, "c") == 1 && r >= 5 && r < 5 + static_cast<std::int64_t>(written.size()))
      written[static_cast<std::size_t>(r - 5)] = text(c, "v");
  }
  EXPECT_EQ(written, order_at_click);
  for (const Json& sheet : list(book, "sheets"))
    for (const Json& c : list(sheet, "cells"))
      if (int_num(c, "r") == 2 && int_num(c, "c") == 1) {
        EXPECT_EQ(text(c, "v"), "Σύνοψη · " + shown_period);
      }

  // The mail with the workbook: the page is sorted again while its attachment is written,
  // and the attachment has the rows in their order at the mail's click.
  const std::filesystem::path runtime = folder.dir / "runtime";
  std::filesystem::create_directories(runtime);
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  auto shown_order = [&] {
    std::vector<std::string> order;
    for (std::size_t i = 0; i < shown_row_count(*tables[sorted]); ++i) order.emplace_back(shown_row(*tables[sorted], i)[0].text);
    return order;
  };
  const std::vector<std::string> order_at_mail = shown_order();
  Actions mail{ExportAction{act::MailReport{false, true}}};
  apply_actions(*app, mail);
  EXPECT_TRUE(app->mail.mail_busy);
  EXPECT_TRUE(app->mail.pending_mail) << "the mail waits for its workbook";
  ViewPatch again = sort_patch(page->index, state, keys, sorted, 0);
  apply_patch(page->view, page->index, again);
  EXPECT_NE(shown_order(), order_at_mail);
  ASSERT_TRUE(frames_until(*app, [&] { return !app->mail.mail_busy; }));
  ::unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(app->reports.report_error, "");
  EXPECT_EQ(app->status_line, verdict_rule(ScriptVerdict::NotFound).text);
  const std::string leaf = "Σύνοψη_" + text(app->reports.loaded_report->request, "from") + ".xlsx";
  Json attached = peer::read_with("xlsx_read.py", runtime / "orvanta" / platform::path_from_utf8(leaf));
  ASSERT_TRUE(attached.is_object());
  ASSERT_GT(list(attached, "sheets").size(), sorted);
  std::vector<std::string> mailed(order_at_mail.size());
  for (const Json& c : list(list(attached, "sheets").at(sorted), "cells")) {
    const auto r = int_num(c, "r");
    if (int_num(c, "c") == 1 && r >= 5 && r < 5 + static_cast<std::int64_t>(mailed.size()))
      mailed[static_cast<std::size_t>(r - 5)] = text(c, "v");
  }
  EXPECT_EQ(mailed, order_at_mail);
  platform::set_file_dialog_for_tests({});
}
