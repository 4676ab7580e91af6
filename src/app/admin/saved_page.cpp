/*
 * Turns the saved report definitions into list rows and prepares the question for deleting one.
 * saved_rows reads the known queue and agent ids from the metadata, then measures each
 * definition's own ids against them through saved_ids_count. Deletion goes out only as a write
 * held inside the confirmation.
 */
#include "app/admin/saved_page.h"

#include "app/admin/admin.h"
#include "app/reports/selection.h"
#include "model/collectors.h"
#include "model/format.h"
#include "model/report_texts.h"

std::string_view saved_period_label(std::string_view key) {
  if (key == "today") return "Σήμερα";
  if (key == "yesterday") return "Χθες";
  if (key == "this_week") return "Αυτή η εβδομάδα";
  if (key == "last_week") return "Προηγούμενη εβδομάδα";
  if (key == "this_month") return "Αυτός ο μήνας";
  if (key == "last_month") return "Προηγούμενος μήνας";
  if (key == "this_year") return "Αυτό το έτος";
  if (key == "last_year") return "Προηγούμενο έτος";
  return "Προσαρμοσμένη";
}

std::string saved_ids_count(const Json& ids, const std::set<std::string>& listed) {
  std::set<std::string> chosen;
  // The set makes a repeated id count once.
  for (const auto& id : as_list(ids)) chosen.insert(json_text(id));
  if (selection_is_all(chosen, listed)) return "όλα";
  return std::to_string(selection_count(chosen, listed));
}

std::vector<SavedRow> saved_rows(const Json& items, const Json& meta) {
  // Both id sets are the same for the whole list, so they are built once before the loop.
  std::set<std::string> queues = collect_queue_ids(list(meta, "queues"));
  std::set<std::string> agents = collect_agent_ids(list(meta, "agents"));
  std::vector<SavedRow> rows;
  for (const auto& item : as_list(items)) {
    const Json& params = member(item, "params");
    SavedRow r;
    r.name = json_text(member(item, "name"));
    r.kind = describe_saved_report(item);
    r.period = saved_period_label(json_text(member(params, "period")));
    r.queues = saved_ids_count(member(params, "queues"), queues);
    r.agents = saved_ids_count(member(params, "agents"), agents);
    r.id = record_id(item);
    rows.push_back(std::move(r));
  }
  return rows;
}

std::optional<AdminConfirm> saved_delete_confirm(const Json& record) {
  auto id = record_id(record);
  // Without an id there is nothing to name in the request, so no question is offered.
  if (!id) return std::nullopt;
  Json body = Json::object();
  body["id"] = *id;
  // The write is complete here, with its own copy of the id, so confirming needs nothing more from
  // the record.
  return AdminConfirm{"Να διαγραφεί η αποθηκευμένη αναφορά «" + json_text(member(record, "name")) + "»;", "Διαγραφή",
                      {AdminWriteKind::Delete, "/saved/delete", std::move(body), {AdminResource::Saved}}};
}
