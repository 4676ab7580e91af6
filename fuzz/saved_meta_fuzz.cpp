// libFuzzer target: any JSON text becomes the server's description ("/meta" with "me") and
// its saved report definitions: each definition (the top value and every element of
// "items") is applied to the report pages, then everything that reads the description
// runs on the result: the toolbar on every page, the request and saved-definition bodies,
// the selection windows, the navigation, and the wizard through all its steps. Input that
// is not JSON is skipped.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "app/admin/saved_page.h"
#include "app/live/live.h"
#include "app/reports/report_run.h"
#include "app/reports/saved_reports.h"
#include "app/reports/selection.h"
#include "app/reports/selection_window.h"
#include "app/reports/toolbar.h"
#include "app/shell/navigation.h"
#include "app/wizard/wizard.h"
#include "app/wizard/wizard_steps.h"
#include "model/pages.h"
#include "model/report_texts.h"

namespace {
std::size_t touched = 0;  // results feed it, so nothing can be optimised away
void touch(const std::string& s) { touched += s.size(); }
void touch(const Json& j) { touched += j.dump(-1, ' ', false, Json::error_handler_t::replace).size(); }

const Date kToday{std::chrono::year{2024}, std::chrono::month{3}, std::chrono::day{15}};

void read_meta(ReportState& r, Page page, const Json& meta) {
  touch(report_params(r.criteria, r.report_title, page, meta, kToday));
  touch(saved_report_body(r, page, meta, kToday));
  touch(extension_filter_note(r.criteria, page, meta));
  ToolbarFlags f = toolbar_flags(r, page, meta, false);
  touched += f.queues + f.agents + f.shift + pdf_available(page, meta);
  touch(period_label_for(r.criteria.period, r.criteria.from, r.criteria.to, kToday));
}

void run_wizard(const ReportCriteria& c, const Json& meta) {
  std::optional<WizardState> wizard;
  open_report_wizard(wizard, c, meta);
  if (!wizard) return;
  WizardState& w = *wizard;
  w.name = "Όνομα";
  for (int step = 0; step < 7; ++step) {
    for (const auto& check : wizard_queue_checks(w, meta)) touch(check.text);
    for (const auto& check : wizard_agent_checks(w, meta)) touch(check.text);
    touch(wizard_agents_chosen_text(w, meta));
    touch(wizard_shift_preview(w, meta));
    for (const auto& item : wizard_shift_items(w, meta)) touch(item.text);
    touched += wizard_no_shifts(meta) + wizard_mail_note_shown(w, meta) + wizard_can_finish(w, meta);
    for (const auto& line : wizard_summary_lines(w, meta)) touch(line);
    if (auto why = wizard_validation(w, meta)) touched += why->size();
    if (step == 2) wizard_add_all_queues(w, meta);
    if (step == 3) w.filter_agents = true;
    if (!wizard_next(w, meta)) break;
  }
  touch(wizard_agents_param(w, meta));
  touch(wizard_saved_report_body(w, meta, w.name, kToday));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Json input = Json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
  if (input.is_discarded()) return 0;
  const Json& meta = input;

  touched += static_cast<std::size_t>(read_default_service_level(meta)) + ring_groups_offered(meta) + can_act(member(meta, "me"));
  for (const auto& g : nav_groups()) touched += nav_group_shown(g, meta);
  for (bool extensions : {false, true}) {
    for (const auto& item : selection_items(meta, extensions)) touch(item.text);
    std::set<std::string> chosen{"1"};
    select_all_listed(chosen, meta, extensions);
    touched += chosen.size();
  }
  const Json items = list(meta, "items");
  for (const auto& row : saved_rows(items, meta)) touch(row.name + row.period + row.queues + row.agents);

  std::vector<const Json*> definitions{&input};
  for (const Json& d : items) definitions.push_back(&d);
  for (const Json* definition : definitions) {
    ReportState r;
    Page page = Page::Dashboard;
    apply_saved_report(r, page, meta, *definition);
    read_meta(r, page, meta);
    run_wizard(r.criteria, meta);
  }
  for (const auto& info : all_pages()) {
    ReportState r;
    read_meta(r, info.page, meta);
  }
  return touched == SIZE_MAX ? 1 : 0;
}
