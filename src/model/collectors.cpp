#include "model/collectors.h"

#include "model/format.h"

namespace {
std::set<std::string> collect_ids(const Json& rows, std::string_view key) {
  std::set<std::string> ids;
  for (const auto& row : as_list(rows)) ids.insert(json_text(member(row, key)));
  return ids;
}
}  // namespace

std::set<std::string> collect_queue_ids(const Json& rows) { return collect_ids(rows, "queue"); }
std::set<std::string> collect_agent_ids(const Json& rows) { return collect_ids(rows, "agent"); }
