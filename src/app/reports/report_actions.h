// What a report page asks for.
#pragma once
#include <cstddef>
#include <variant>

#include "base/json_read.h"

namespace act {
struct RunReport {};
struct RebuildView {};
struct SortTable {
  std::size_t table = 0;  // counted over the page's tables in order
  std::size_t column = 0;
};
struct SaveReport {};
// A definition chosen in the toolbar: applied (it may change the page), then run.
struct ApplySavedReport {
  Json definition;
};
// "⬇ PDF": the PDF of the current criteria.
struct DownloadPdf {};
}  // namespace act

using ReportAction =
    std::variant<act::RunReport, act::RebuildView, act::SortTable, act::SaveReport, act::ApplySavedReport, act::DownloadPdf>;
