// What a report page asks for.
#pragma once
#include <cstddef>
#include <variant>

namespace act {
struct RunReport {};
struct RebuildView {};
struct SortTable {
  std::size_t table = 0;  // counted over the page's tables in order
  std::size_t column = 0;
};
struct SaveReport {};
}  // namespace act

using ReportAction = std::variant<act::RunReport, act::RebuildView, act::SortTable, act::SaveReport>;
