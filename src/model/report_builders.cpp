/*
 * Looks up a page's builder in the page table and runs it.
 */
#include "model/report_builders.h"

std::vector<ViewBlock> build_report_page(Page page, JsonRef reply, const ReportInputs& in) {
  PageBuilder b = page_info(page).builder;
  return b ? b(reply, in) : std::vector<ViewBlock>{};
}
