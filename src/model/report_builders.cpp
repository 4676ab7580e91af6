#include "model/report_builders.h"

#include "model/by_agent_page.h"
#include "model/pauses_page.h"
#include "model/traffic_page.h"

std::vector<ViewBlock> build_report_page(Page page, const Json& reply, const ReportInputs& in) {
  switch (page) {
    case Page::ByAgent: return build_by_agent_page(reply);
    case Page::Traffic: return build_traffic_page(reply, in.grouping);
    case Page::AgentPauses: return build_agent_pauses_page(reply, in.search);
    default: return {};
  }
}
