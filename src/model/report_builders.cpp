#include "model/report_builders.h"

std::vector<ViewBlock> build_report_page(Page, const Json&, const ReportInputs&) {
  // The page builders are added here, one per report page.
  return {};
}
