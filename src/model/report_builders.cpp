#include "model/report_builders.h"

#include "model/by_agent_page.h"
#include "model/pauses_page.h"
#include "model/summary_pages.h"
#include "model/traffic_page.h"
#include "model/unanswered_callers.h"

std::vector<ViewBlock> build_report_page(Page page, const Json& reply, const ReportInputs& in) {
  switch (page) {
    case Page::Dashboard: return build_dashboard_page(reply);
    case Page::Summary: return build_summary_page(reply);
    case Page::ServiceLevel: return build_service_level_page(reply);
    case Page::UnansweredCallers: return build_unanswered_page(reply, in.only_not_answered_later, in.search);
    case Page::ByAgent: return build_by_agent_page(reply);
    case Page::Traffic: return build_traffic_page(reply, in.grouping);
    case Page::AgentPauses: return build_agent_pauses_page(reply, in.search);
    default: return {};
  }
}
