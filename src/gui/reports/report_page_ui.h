// The pieces of a report page the central panel assembles: heading, toolbar, filter
// rows, the block list with its tables, the save window's body and the selection windows.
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

struct ReportBodyResult {
  std::optional<HeaderClick> header;
  std::optional<std::string> link;
};

// The whole report page: heading, toolbar, filter rows, the error line and the body.
void report_page_ui(App& app, Actions& out);
// The two selection windows, while open.
void report_windows_ui(App& app, Actions& out);

void report_header_ui(const ReportState& r, Page page);
// The toolbar; sets `run` when the report is to be shown again.
void report_view_closure(App& app, bool& run, Actions& out);
void report_filter_bar_ui(ReportState& r, const PageInfo& page, Actions& out);
void traffic_grouping_ui(ReportState& r, Actions& out);
ReportBodyResult report_content_body(bool stale, bool loading, const std::vector<ViewBlock>* view);

// "Τμήματα" (extensions false) or "Εσωτερικά" (extensions true).
void selection_window(ReportState& r, const Json& meta, bool extensions);
