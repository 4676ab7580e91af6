// One builder per report page: the server's reply becomes the page's ordered blocks.
#pragma once
#include <vector>

#include "base/compact_json.h"
#include "model/pages.h"
#include "model/report_inputs.h"
#include "model/view_model.h"

// The blocks of `page` built from `reply` by the page table's builder; an empty list for a
// page without one.
std::vector<ViewBlock> build_report_page(Page page, JsonRef reply, const ReportInputs& in);
