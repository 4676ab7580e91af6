// A report page on screen: the heading, the toolbar, the filter rows, the error line and
// the block list, and the department / extension windows.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/actions.h"
#include "app/app.h"
#include "gui/widgets/table_ui.h"

struct HeaderClick {
  std::size_t table = 0;  // counted over the page's tables in order
  std::size_t column = 0;
};

// What the block list reports for one frame.
struct ReportBodyResult {
  std::optional<HeaderClick> header;
  std::optional<std::string> link;
};

// The whole report page (report_page_ui.cpp).
void report_page_ui(App& app, Actions& out);
void report_header_ui(const ReportState& r, Page page);
void report_filter_bar_ui(ReportState& r, const PageInfo& page, Actions& out);
void traffic_grouping_ui(ReportState& r, Actions& out);

// The toolbar row (report_toolbar_ui.cpp); raises `run` for a choice that runs the report.
void report_toolbar(App& app, bool& run, Actions& out);
// "✉ Outlook ▾" and its menu.
void outlook_menu_button(App& app, bool enabled, Actions& out);

// The block list (report_blocks_ui.cpp): a spinner or the hint while the loaded report is
// another page's, else the blocks of the view.
ReportBodyResult show_report(bool not_for_page, bool loading, const std::vector<ViewBlock>* view);
void draw_kpi_cards(const std::vector<KpiCard>& cards);

// The two selection windows, while open (selection_window_ui.cpp).
void report_windows_ui(App& app, Actions& out);
// "Τμήματα" (extensions false) or "Εσωτερικά" (extensions true).
void selection_window(ReportState& r, const Json& meta, bool extensions);
