/*
 * Switches tabs by dropping the open record, and hands out the pending question only to its own
 * session.
 */
#include "app/admin/email_page.h"

void email_tab_click(AdminState& a, std::uint64_t tab) {
  a.admin_tab = tab;
  a.admin_form.record = Json();
}

const AdminConfirm* pending_confirm(AdminState& a, std::uint64_t session) {
  if (a.admin_confirm && a.admin_confirm->session != session) a.admin_confirm.reset();
  return a.admin_confirm ? &*a.admin_confirm : nullptr;
}
