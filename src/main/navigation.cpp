/*
 * Decides what the navigation panel offers and what a click on it sets in motion. A page change
 * first wipes the titles, search text and messages tied to the old page, then starts one kind of
 * load according to the kind of page. Collapsed groups are remembered by title in the
 * configuration, which is written on each toggle.
 */
#include "main/navigation.h"

#include <algorithm>
#include <string>

#include "api/admin_requests.h"
#include "live/live_poll.h"
#include "reports/report_run.h"

std::span<const NavGroup> nav_groups() {
  // Static, so the returned span stays valid after the call and the list is built once.
  static const std::vector<NavGroup> groups{
      {"Ζωντανά", {Page::Live, Page::Wallboard}},
      {"Τμήματα", {Page::Dashboard, Page::Summary, Page::ByQueue, Page::ByAgent, Page::ServiceLevel}},
      {"Ομάδες κλήσης", {Page::RgSummary, Page::RgCalls, Page::RgMembers, Page::RgMissed}},
      {"Κίνηση", {Page::Traffic}},
      {"Λίστες κλήσεων", {Page::AnsweredList, Page::UnansweredList, Page::UnansweredCallers, Page::LostByAgent}},
      {"Χωρίς τμήμα", {Page::Direct, Page::Outgoing}},
      {"Agents", {Page::AgentPauses}},
      {"Ρυθμίσεις", {Page::Saved, Page::Email, Page::Shifts, Page::Users, Page::Activity, Page::Settings}},
  };
  return groups;
}

bool ring_groups_offered(const Json& meta) {
  const Json& rg = member(meta, "ring_groups");
  return rg.is_array() && !rg.empty();
}

// The title is the stored key, so a renamed group shows as open again.
bool nav_group_collapsed(const Config& c, std::string_view title) {
  return std::find(c.nav_closed.begin(), c.nav_closed.end(), title) != c.nav_closed.end();
}

void toggle_nav_group(Config& c, std::string_view title) {
  if (nav_group_collapsed(c, title))
    std::erase(c.nav_closed, std::string(title));
  else
    c.nav_closed.emplace_back(title);
  save_config(c);
}

void change_page(App& app, Page p) {
  app.page = p;
  app.report_title.clear();
  app.loaded_saved_id.reset();
  app.search_text.clear();
  if (is_admin_page(p)) {
    app.admin_form.clear();
    app.admin_record = Json();
    app.email_tab = 0;
    app.admin_success.clear();
    app.admin_error.clear();
    std::vector<std::string> names;
    for (auto n : page_admin_resources(p)) names.emplace_back(n);
    load_resources(app, names);
  } else if (is_live_page(p)) {
    poll_live(app, true);
  } else if (is_report_page(p)) {
    // The dashboard is tied to today. The change is made before run_report and stays in app.period
    // when the user moves on to another page.
    if (p == Page::Dashboard && app.period != PERIOD_TODAY) app.period = PERIOD_TODAY;
    run_report(app);
  }
}

std::string extension_filter_note(const App& app) {
  std::size_t listed = list(app.meta, "agents").size();
  // No note when nothing is chosen, when the choice is at least as long as the list of agents, or
  // on the traffic page.
  if (app.agents.empty() || app.agents.size() >= listed || app.page == Page::Traffic) return {};
  std::string ids;
  std::size_t n = 0;
  for (const auto& id : app.agents) {
    // At most six ids are spelled out. With nine chosen, the text shows six, then ", …", and still
    // gives 9 as the count; exactly six get no ellipsis.
    if (n == 6) break;
    if (n > 0) ids += ", ";
    ids += id;
    ++n;
  }
  if (app.agents.size() >= 7) ids += ", …";
  return "Φίλτρο εσωτερικών: μόνο κλήσεις που απάντησαν ή κουδούνισαν στα " + std::to_string(app.agents.size()) +
         " επιλεγμένα (" + ids + ")";
}
