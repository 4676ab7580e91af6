// The pieces of a report page the central panel assembles: heading, toolbar, filter
// rows, the block list with its tables, the save window's body and the selection windows.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "main/app.h"

struct HeaderClick {
  std::size_t table = 0;  // counted over the page's tables in order
  std::size_t column = 0;
};

struct ReportBodyResult {
  std::optional<HeaderClick> header;
  std::optional<std::string> link;
};

void report_header_ui(App& app);
// The toolbar; sets `run` when the report is to be shown again.
void report_view_closure(App& app, bool& run);
void report_filter_bar_ui(App& app);
void traffic_grouping_ui(App& app);
ReportBodyResult report_content_body(bool stale, bool loading, const std::vector<ViewBlock>* view);

// The save window's body; true when the save is confirmed.
bool save_report_dialog_ui(App& app);
// "Τμήματα" (extensions false) or "Εσωτερικά" (extensions true).
void selection_window(App& app, bool extensions);

// One table; a header click gives its column, a link click its link.
struct TableEvent {
  std::optional<std::size_t> header;
  std::optional<std::string> link;
};
TableEvent show_table(const Table& table, bool hide_title);
