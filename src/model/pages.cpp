/*
 * Answers questions about a screen from one constant table, kPages, whose rows also carry the
 * function that turns a reply into blocks. Small adapters give the builders one function pointer
 * type, and a compile-time check guards the row order and the wizard's numbering. The wizard's
 * list is derived from the table at start-up, while the navigation groups are written out
 * separately and must be kept in step with it. The accessors at the end hand out views into this
 * static data, so callers own nothing and need not copy.
 */
#include "model/pages.h"

#include <algorithm>
#include <array>

#include "model/by_agent_page.h"
#include "model/by_queue_page.h"
#include "model/direct_page.h"
#include "model/list_pages.h"
#include "model/outgoing_page.h"
#include "model/pauses_page.h"
#include "model/rg_pages.h"
#include "model/rg_summary_page.h"
#include "model/summary_pages.h"
#include "model/traffic_page.h"
#include "model/unanswered_callers.h"

namespace {
using namespace std::string_view_literals;
using Blocks = std::vector<ViewBlock>;
using R = AdminResource;
// These arrays need static storage because a page row holds only a span onto them; a temporary
// list in the row would leave the span dangling.
constexpr std::array kSaved{R::Saved};
// Saved is listed here as well as for the saved reports page, so one resource can belong to
// several pages.
constexpr std::array kEmail{R::Schedules, R::Saved, R::Templates, R::Sendlog};
constexpr std::array kShifts{R::Shifts};
constexpr std::array kUsers{R::Users};
constexpr std::array kActivity{R::Activity};
constexpr std::array kSettings{R::Settings};

// The builders, adapted to one signature.
Blocks dashboard(JsonRef r, const ReportInputs&) { return build_dashboard_page(r); }
// Adapters that leave the second parameter unnamed ignore the local options, so a change of search
// text or grouping cannot alter what these pages show.
Blocks summary(JsonRef r, const ReportInputs&) { return build_summary_page(r); }
Blocks by_queue(JsonRef r, const ReportInputs&) { return build_by_queue_page(r); }
Blocks by_agent(JsonRef r, const ReportInputs&) { return build_by_agent_page(r); }
Blocks service_level(JsonRef r, const ReportInputs&) { return build_service_level_page(r); }
Blocks unanswered_callers(JsonRef r, const ReportInputs& in) {
  // The only adapter that passes two options: the flag for callers not answered later, and the
  // search text.
  return build_unanswered_page(r, in.only_not_answered_later, in.search);
}
// The only adapter that uses the grouping; it does not pass the search text on.
Blocks traffic(JsonRef r, const ReportInputs& in) { return build_traffic_page(r, in.grouping); }
Blocks answered_list(JsonRef r, const ReportInputs& in) { return build_answered_list_page(r, in.search); }
Blocks unanswered_list(JsonRef r, const ReportInputs& in) { return build_unanswered_list_page(r, in.search); }
Blocks lost_by_agent(JsonRef r, const ReportInputs& in) { return build_lost_by_agent_page(r, in.search); }
Blocks direct(JsonRef r, const ReportInputs& in) { return build_direct_page(r, in.search); }
Blocks outgoing(JsonRef r, const ReportInputs& in) { return build_outgoing_page(r, in.search); }
Blocks agent_pauses(JsonRef r, const ReportInputs& in) { return build_agent_pauses_page(r, in.search); }
Blocks rg_summary(JsonRef r, const ReportInputs&) { return build_ring_groups_page(r); }
Blocks rg_calls(JsonRef r, const ReportInputs& in) { return build_rg_calls_page(r, in.search); }
Blocks rg_members(JsonRef r, const ReportInputs&) { return build_rg_members_page(r); }
Blocks rg_missed(JsonRef r, const ReportInputs& in) { return build_rg_missed_page(r, in.search); }

using K = PageKind;
using G = NavGroupId;

// Designated initialisers must follow the member order of PageInfo, and members left out become
// empty, null, 0 or false. That is how an admin row ends up without a builder or report key. A
// report key may repeat: "unanswered" serves the callers page with no view and the call list with
// the view "calls". A new row goes at the position of its enum value and takes either both a
// wizard place and a description, or neither.
constexpr auto kPages = std::to_array<PageInfo>({
    {.page = Page::Dashboard, .title = "Πίνακας ελέγχου", .icon = "▦", .kind = K::Report, .group = G::Queues,
     .report_key = "dashboard", .builder = dashboard, .name = "dashboard",
     .wizard_place = 7, .wizard_description = "Σύντομη εικόνα με ώρες, τμήματα και εσωτερικά.",
     .pdf_possible = true, .extension_note = true},
    {.page = Page::Summary, .title = "Σύνοψη", .icon = "☰", .kind = K::Report, .group = G::Queues,
     .report_key = "summary", .builder = summary, .name = "summary",
     .wizard_place = 1,
     .wizard_description =
         "Βασικά μεγέθη, ανά ημέρα / ώρα, χρόνος αναμονής, ανά τμήμα, λίστα επανάκλησης. Στέλνεται και ως PDF.",
     .pdf_possible = true, .extension_note = true},
    {.page = Page::ByQueue, .title = "Ανά τμήμα", .icon = "⛃", .kind = K::Report, .group = G::Queues,
     .report_key = "by_queue", .builder = by_queue, .name = "by_queue",
     .wizard_place = 2,
     .wizard_description =
         "Σύγκριση τμημάτων, χάρτες τμήμα × ημέρα, ποιος απάντησε σε κάθε τμήμα. Στέλνεται και ως PDF.",
     .pdf_possible = true, .extension_note = true},
    {.page = Page::ByAgent, .title = "Ανά agent", .icon = "☺", .kind = K::Report, .group = G::Queues,
     .report_key = "by_agent", .builder = by_agent, .name = "by_agent",
     .wizard_place = 3,
     .wizard_description =
         "Απαντημένες, κουδούνισαν, χωρίς απάντηση και χαμένες ανά εσωτερικό. Στέλνεται και ως PDF.",
     .pdf_possible = true, .extension_note = true},
    {.page = Page::ServiceLevel, .title = "Επίπεδο εξυπηρέτησης", .icon = "⏱", .kind = K::Report, .group = G::Queues,
     .report_key = "service_level", .builder = service_level, .name = "service_level",
     .wizard_place = 5, .wizard_description = "Πόσες κλήσεις απαντήθηκαν σε κάθε διάστημα αναμονής, ανά τμήμα.",
     .pdf_possible = true, .extension_note = true},
    {.page = Page::UnansweredCallers, .title = "Αναπάντητοι καλούντες", .icon = "☎", .kind = K::Report,
     .group = G::CallLists, .report_key = "unanswered", .builder = unanswered_callers, .name = "unanswered_callers",
     .wizard_place = 9,
     .wizard_description = "Αριθμοί με αναπάντητη κλήση και αν επανακλήθηκαν (λίστα επανάκλησης).",
     .call_list = true, .answered_later = true, .pdf_possible = true, .extension_note = true},
    // Traffic counts every call of the period, so the extension filter's note does not apply.
    {.page = Page::Traffic, .title = "Κίνηση", .icon = "📈", .kind = K::Report, .group = G::Traffic,
     .report_key = "traffic", .builder = traffic, .name = "traffic",
     .wizard_place = 6,
     .wizard_description = "Κλήσεις ανά ώρα, ημέρα, ημέρα εβδομάδας, μήνα· απευθείας εισερχόμενες και εξερχόμενες.",
     .grouping_row = true, .pdf_possible = true},
    {.page = Page::AnsweredList, .title = "Απαντημένες κλήσεις", .icon = "✔", .kind = K::Report,
     .group = G::CallLists, .report_key = "answered_list", .builder = answered_list, .name = "answered_list",
     .wizard_place = 8, .wizard_description = "Λίστα όλων των απαντημένων κλήσεων με ηχογραφήσεις.",
     .call_list = true, .pdf_possible = true, .extension_note = true},
    {.page = Page::UnansweredList, .title = "Αναπάντητες κλήσεις", .icon = "✖", .kind = K::Report,
     .group = G::CallLists, .report_key = "unanswered", .view = "calls", .builder = unanswered_list,
     .name = "unanswered_list", .call_list = true, .pdf_possible = true, .extension_note = true},
    {.page = Page::LostByAgent, .title = "Χαμένες ανά agent", .icon = "⚠", .kind = K::Report, .group = G::CallLists,
     .report_key = "lost_by_agent", .builder = lost_by_agent, .name = "lost_by_agent",
     .wizard_place = 10, .wizard_description = "Κλήσεις που χτύπησαν σε εσωτερικό χωρίς να σηκωθούν.",
     .call_list = true, .pdf_possible = true, .extension_note = true},
    {.page = Page::Direct, .title = "Απευθείας εισερχόμενες", .icon = "↘", .kind = K::Report, .group = G::NoQueue,
     .report_key = "direct", .builder = direct, .name = "direct",
     .wizard_place = 11, .wizard_description = "Εισερχόμενες κλήσεις που δεν πέρασαν από τμήμα.",
     .call_list = true, .pdf_possible = true, .extension_note = true},
    {.page = Page::Outgoing, .title = "Εξερχόμενες", .icon = "↗", .kind = K::Report, .group = G::NoQueue,
     .report_key = "outgoing", .builder = outgoing, .name = "outgoing",
     .wizard_place = 12, .wizard_description = "Εξερχόμενες κλήσεις ανά εσωτερικό.",
     .call_list = true, .pdf_possible = true, .extension_note = true},
    {.page = Page::AgentPauses, .title = "Παύσεις agents", .icon = "⏸", .kind = K::Report, .group = G::Agents,
     .report_key = "agent_pauses", .builder = agent_pauses, .name = "agent_pauses",
     .wizard_place = 13, .wizard_description = "Παύσεις και συνδέσεις agents (όταν καταγράφονται).",
     .call_list = true, .pdf_possible = true, .extension_note = true},
    {.page = Page::Saved, .title = "Αποθηκευμένες αναφορές", .icon = "💾", .kind = K::Admin, .group = G::Settings,
     .admin_resources = kSaved, .name = "saved"},
    {.page = Page::Email, .title = "Αποστολές email", .icon = "✉", .kind = K::Admin, .group = G::Settings,
     .admin_resources = kEmail, .name = "schedules"},
    {.page = Page::Shifts, .title = "Βάρδιες", .icon = "🕒", .kind = K::Admin, .group = G::Settings,
     .admin_resources = kShifts, .name = "shifts"},
    {.page = Page::Users, .title = "Χρήστες", .icon = "👤", .kind = K::Admin, .group = G::Settings,
     .admin_resources = kUsers, .name = "users"},
    {.page = Page::Activity, .title = "Αρχείο ενεργειών", .icon = "📜", .kind = K::Admin, .group = G::Settings,
     .admin_resources = kActivity, .name = "activity"},
    {.page = Page::Settings, .title = "Ρυθμίσεις", .icon = "⚙", .kind = K::Admin, .group = G::Settings,
     .admin_resources = kSettings, .name = "settings"},
    {.page = Page::Live, .title = "Ζωντανή εικόνα", .icon = "◉", .kind = K::Live, .group = G::Live, .name = "live"},
    {.page = Page::Wallboard, .title = "Πίνακας τμημάτων", .icon = "▣", .kind = K::Wallboard, .group = G::Live,
     .name = "wallboard"},
    {.page = Page::RgSummary, .title = "Σύνοψη ομάδων", .icon = "◇", .kind = K::Report, .group = G::RingGroups,
     .report_key = "ringgroups", .builder = rg_summary, .name = "rg_summary",
     .wizard_place = 4, .wizard_title = "Ομάδες κλήσης",
     .wizard_description =
         "Κλήσεις σε ομάδες κλήσης (ring groups): ανά ομάδα, ανά μέλος, αναπάντητοι. Στέλνεται και ως PDF.",
     .ring_group = true, .pdf_possible = true, .extension_note = true},
    // The ring-group views after the summary have no PDF of their own.
    {.page = Page::RgCalls, .title = "Κλήσεις ομάδων", .icon = "≡", .kind = K::Report, .group = G::RingGroups,
     .report_key = "ringgroups", .view = "calls", .builder = rg_calls, .name = "rg_calls",
     .call_list = true, .ring_group = true, .extension_note = true},
    {.page = Page::RgMembers, .title = "Ανά μέλος ομάδας", .icon = "☺", .kind = K::Report, .group = G::RingGroups,
     .report_key = "ringgroups", .view = "members", .builder = rg_members, .name = "rg_members",
     .ring_group = true, .extension_note = true},
    {.page = Page::RgMissed, .title = "Αναπάντητοι (ομάδες)", .icon = "☏", .kind = K::Report, .group = G::RingGroups,
     .report_key = "ringgroups", .view = "missed", .builder = rg_missed, .name = "rg_missed",
     .call_list = true, .ring_group = true, .extension_note = true},
});

// Rows in value order, and the wizard's places taken once each, from 1 on, by the rows
// with a description.
static_assert([] {
  // Counts the rows that have a wizard place; the second loop uses it as the highest place
  // allowed.
  int offered = 0;
  for (std::size_t i = 0; i < kPages.size(); ++i) {
    // Comparing neighbours strictly rules out duplicate pages as well as wrong order. Gaps are
    // accepted, as from Settings (18) to Live (20).
    if (i > 0 && kPages[i - 1].page >= kPages[i].page) return false;
    // Fails when a row has a description but no place, or a place but no description, so later
    // code may test either one.
    if (kPages[i].wizard_description.empty() != (kPages[i].wizard_place == 0)) return false;
    offered += kPages[i].wizard_place != 0;
  }
  // With 13 rows offered, places 1 to 13 must each occur exactly once. That uses up all 13 rows,
  // so a place such as 15, a negative one or a repeated one also fails to compile.
  for (int place = 1; place <= offered; ++place) {
    int rows = 0;
    for (const auto& info : kPages) rows += info.wizard_place == place;
    if (rows != 1) return false;
  }
  return true;
}());

// The wizard's kinds: the rows with a description, by their place.
const std::vector<ReportKind> kReportKinds = [] {
  // Pointers into kPages are enough here, since the table lives as long as the program and never
  // moves.
  std::vector<const PageInfo*> offered;
  for (const auto& i : kPages)
    if (!i.wizard_description.empty()) offered.push_back(&i);
  // The places are known to be distinct from the compile-time check, so an unstable sort still
  // gives one fixed order. Dashboard is the first row but has place 7, so table order would not
  // do.
  std::sort(offered.begin(), offered.end(), [](auto* a, auto* b) { return a->wizard_place < b->wizard_place; });
  std::vector<ReportKind> kinds;
  // The ring-group summary is the one row with a wizard title of its own, so it is offered under
  // that name; the others fall back to the page title.
  for (const PageInfo* i : offered)
    kinds.push_back({i->report_key, i->wizard_title.empty() ? i->title : i->wizard_title, i->wizard_description});
  return kinds;
}();

// A page's group is stated twice, in its kPages row and here, so adding or moving a page means
// editing both. The order here is free of the enum values: in the call lists UnansweredList (8)
// comes before UnansweredCallers (5).
const std::vector<NavGroup> kGroups{
    {G::Live, "Ζωντανά", {Page::Live, Page::Wallboard}},
    {G::Queues, "Τμήματα", {Page::Dashboard, Page::Summary, Page::ByQueue, Page::ByAgent, Page::ServiceLevel}},
    {G::RingGroups, "Ομάδες κλήσης", {Page::RgSummary, Page::RgCalls, Page::RgMembers, Page::RgMissed}},
    {G::Traffic, "Κίνηση", {Page::Traffic}},
    {G::CallLists, "Λίστες κλήσεων", {Page::AnsweredList, Page::UnansweredList, Page::UnansweredCallers, Page::LostByAgent}},
    {G::NoQueue, "Χωρίς τμήμα", {Page::Direct, Page::Outgoing}},
    {G::Agents, "Agents", {Page::AgentPauses}},
    {G::Settings, "Ρυθμίσεις", {Page::Saved, Page::Email, Page::Shifts, Page::Users, Page::Activity, Page::Settings}},
};
}  // namespace

// The span points at static data and stays valid for the whole run.
std::span<const PageInfo> all_pages() { return kPages; }

// Searches by value instead of indexing, because value 19 is unused and from there on values and
// positions differ: Live is 20 but sits at index 19.
const PageInfo& page_info(Page p) {
  for (const auto& info : kPages)
    if (info.page == p) return info;
  // A value without a row, such as 19, gets the Dashboard row, so the reference is valid for any
  // input. Callers cannot tell this from a real Dashboard lookup.
  return kPages[0];
}

std::span<const NavGroup> nav_groups() { return kGroups; }

// The vector behind this is filled during static initialisation, so initialisers of globals in
// other source files must not rely on it being ready.
std::span<const ReportKind> report_kinds() { return kReportKinds; }

std::optional<std::string_view> page_report_key(Page p) {
  auto k = page_info(p).report_key;
  // Turns the table's empty string into "no value", so callers need not know that convention.
  // Admin, live and wallboard pages end here.
  if (k.empty()) return std::nullopt;
  return k;
}

std::optional<std::string_view> page_view(Page p) {
  auto v = page_info(p).view;
  // No value means the page shows its report kind without a sub-view, or is not a report at all;
  // RgSummary has none, while RgCalls gives "calls".
  if (v.empty()) return std::nullopt;
  return v;
}
