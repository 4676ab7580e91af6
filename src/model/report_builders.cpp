#include "model/report_builders.h"

#include "model/by_agent_page.h"
#include "model/by_queue_page.h"
#include "model/direct_page.h"
#include "model/list_pages.h"
#include "model/outgoing_page.h"
#include "model/pauses_page.h"
#include "model/rg_pages.h"
#include "model/rg_summary_page.h"
#include "model/summary_pages.h"
#include "model/traffic_page.h"
#include "model/unanswered_callers.h"

std::vector<ViewBlock> build_report_page(Page page, const Json& reply, const ReportInputs& in) {
  switch (page) {
    case Page::Dashboard:
      return build_dashboard_page(reply);
    case Page::Summary:
      return build_summary_page(reply);
    case Page::ServiceLevel:
      return build_service_level_page(reply);
    case Page::UnansweredCallers:
      return build_unanswered_page(reply, in.only_not_answered_later, in.search);
    case Page::ByQueue:
      return build_by_queue_page(reply);
    case Page::ByAgent:
      return build_by_agent_page(reply);
    case Page::Traffic:
      return build_traffic_page(reply, in.grouping);
    case Page::AnsweredList:
      return build_answered_list_page(reply, in.search);
    case Page::UnansweredList:
      return build_unanswered_list_page(reply, in.search);
    case Page::LostByAgent:
      return build_lost_by_agent_page(reply, in.search);
    case Page::Direct:
      return build_direct_page(reply, in.search);
    case Page::Outgoing:
      return build_outgoing_page(reply, in.search);
    case Page::AgentPauses:
      return build_agent_pauses_page(reply, in.search);
    case Page::RgSummary:
      return build_ring_groups_page(reply);
    case Page::RgCalls:
      return build_rg_calls_page(reply, in.search);
    case Page::RgMembers:
      return build_rg_members_page(reply);
    case Page::RgMissed:
      return build_rg_missed_page(reply, in.search);
    default:
      return {};
  }
}
