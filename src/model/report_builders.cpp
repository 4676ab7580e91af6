#include "model/report_builders.h"

#include "model/summary_pages.h"
#include "model/unanswered_callers.h"

std::vector<ViewBlock> build_report_page(Page page, const Json& reply, const ReportInputs& in) {
  switch (page) {
    case Page::Dashboard: return build_dashboard_page(reply);
    case Page::Summary: return build_summary_page(reply);
    case Page::ServiceLevel: return build_service_level_page(reply);
    case Page::UnansweredCallers: return build_unanswered_page(reply, in.only_not_answered_later, in.search);
    default: return {};
  }
}
