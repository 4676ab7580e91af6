// One builder per report page: the server's reply becomes the page's ordered blocks.
#pragma once
#include <string>
#include <vector>

#include "main/pages.h"
#include "model/json_read.h"
#include "model/view_model.h"
#include "reports/report_state.h"

// The local options a page's builder may take besides the reply.
struct ReportInputs {
  std::string search;  // trimmed
  bool only_not_answered_later = true;
  TrafficGrouping grouping = TrafficGrouping::Hour;
};

// The blocks of `page` built from `reply`; an empty list for a page without a builder.
std::vector<ViewBlock> build_report_page(Page page, const Json& reply, const ReportInputs& in);
