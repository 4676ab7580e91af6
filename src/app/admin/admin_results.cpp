// Results of administration reads and writes, including the caller-name source test.
#include "app/admin/admin.h"
#include "app/admin/admin_resources.h"
#include "app/admin/phonebook.h"
#include "app/admin/settings_page.h"
#include "app/dispatch.h"
#include "app/reports/saved_reports.h"
#include "model/format.h"

void apply_admin_loaded(App& app, AdminLoaded& m) {
  AdminState& a = app.admin;
  std::optional<AdminResource> read = admin_resource_named(m.name);
  if (!read) return;  // only a resource this program asks for is read
  const AdminResource r = *read;
  // A reply older than one already applied for this resource changes nothing.
  auto applied = a.read_applied.find(r);
  if (m.seq != 0 && applied != a.read_applied.end() && m.seq < applied->second) return;
  if (m.seq != 0) a.read_applied[r] = m.seq;
  if (!m.result) {
    if (r == AdminResource::Settings) settings_read_landed(a, m.seq, false);
    show_or_expire(app, m.result.error(), a.admin_error);
    return;
  }
  const Json& reply = m.result.value();
  if (std::string_view meta_key = admin_resource_info(r).meta_key; !meta_key.empty()) {
    Json& meta = app.session.meta;
    if (!meta.is_object()) meta = Json::object();
    meta[std::string(meta_key)] = member(reply, "items");
  }
  a.admin_resources[r] = std::move(m.result.value());
  if (r == AdminResource::Settings) settings_read_landed(a, m.seq, true);
}

void apply_admin_saved(App& app, AdminSaved& m) {
  AdminState& a = app.admin;
  AdminWriteKind kind = m.kind;
  if (!m.result) {
    // A write never ends the session, whatever the status.
    a.admin_error = api_error_text(m.result.error());
    if (kind == AdminWriteKind::SavedReport) saved_report_failed(app.reports, m.seq, a.admin_error);
    if (kind == AdminWriteKind::Settings) apply_settings_saved(app, false);
    return;
  }
  const Json& reply = m.result.value();
  switch (kind) {
    case AdminWriteKind::ScheduleSend: a.admin_ok = "Στάλθηκε (" + json_text(member(reply, "detail")) + ")"; break;
    case AdminWriteKind::PhonebookTest: apply_phonebook_test_reply(a, reply); break;
    case AdminWriteKind::Delete: a.admin_ok = "Διαγράφηκε."; break;
    default: a.admin_ok = "Αποθηκεύτηκε."; break;
  }
  if (kind == AdminWriteKind::SavedReport)
    apply_saved_report_answer(app.reports, app.page, app.status_line, m.seq, reply);
  else if (kind == AdminWriteKind::Users)
    a.admin_form.password_input.clear();

  // A report definition and the settings leave the open form alone (the settings form
  // keeps the record it posted); a schedule sent or a source tested keeps its form open.
  if (kind == AdminWriteKind::Settings)
    apply_settings_saved(app, true);
  else if (kind != AdminWriteKind::ScheduleSend && kind != AdminWriteKind::PhonebookTest &&
           kind != AdminWriteKind::SavedReport) {
    a.admin_form.record = Json();
    a.admin_form.kind.reset();
  }
  std::vector<AdminResource> reload;
  for (const auto& name : m.reload)
    if (auto r = admin_resource_named(name)) reload.push_back(*r);
  load_resources(a, job_context(app), reload);
  if (kind == AdminWriteKind::Settings) settings_reload_started(a);
}
