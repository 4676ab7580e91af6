/*
 * Builds the starting record of an e-mail template and the writes that save or delete one, a save
 * posting the whole record and a deletion only its id.
 */
#include "app/admin/templates.h"

#include "model/format.h"

Json new_template_record() {
  return Json{{"name", ""},
              {"subject", "Αναφορές κλήσεων τμημάτων · {period}"},
              {"body", "Συνημμένα οι αναφορές για την περίοδο {period}.\n\n{table}"}};
}

act::AdminWrite template_save_write(const Json& record) { return {AdminWriteKind::Save, "/templates", record, {AdminResource::Templates}}; }

act::AdminWrite template_delete_write(const Json& record) {
  return {AdminWriteKind::Delete, "/templates/delete", Json{{"id", member(record, "id")}}, {AdminResource::Templates}};
}

AdminConfirm template_delete_confirm(const Json& record, std::uint64_t session) {
  // Built when the question is asked, so confirming it posts the id held here.
  act::AdminWrite w = template_delete_write(record);
  return {"Να διαγραφεί το πρότυπο «" + json_text(member(record, "name")) + "»;", "Διαγραφή", std::move(w),
          session};
}
