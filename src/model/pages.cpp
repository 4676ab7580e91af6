#include "model/pages.h"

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
constexpr std::array<std::string_view, 0> kNone{};
constexpr std::array kSaved{"saved"sv};
constexpr std::array kEmail{"schedules"sv, "saved"sv, "templates"sv, "sendlog"sv};
constexpr std::array kShifts{"shifts"sv};
constexpr std::array kUsers{"users"sv};
constexpr std::array kActivity{"activity"sv};
constexpr std::array kSettings{"settings"sv};

// The builders, adapted to one signature.
Blocks dashboard(JsonRef r, const ReportInputs&) { return build_dashboard_page(r); }
Blocks summary(JsonRef r, const ReportInputs&) { return build_summary_page(r); }
Blocks by_queue(JsonRef r, const ReportInputs&) { return build_by_queue_page(r); }
Blocks by_agent(JsonRef r, const ReportInputs&) { return build_by_agent_page(r); }
Blocks service_level(JsonRef r, const ReportInputs&) { return build_service_level_page(r); }
Blocks unanswered_callers(JsonRef r, const ReportInputs& in) {
  return build_unanswered_page(r, in.only_not_answered_later, in.search);
}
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

// A report page: key, view, builder and flags.
constexpr PageInfo report(Page p, std::string_view title, std::string_view icon, G group, std::string_view key,
                          std::string_view view, PageBuilder b, bool call_list, bool pdf, bool ring = false) {
  PageInfo i{p, title, icon, K::Report, group, key, view, b, kNone, ""};
  i.call_list = call_list;
  i.pdf_possible = pdf;
  i.ring_group = ring;
  i.extension_note = true;
  return i;
}
constexpr PageInfo admin(Page p, std::string_view title, std::string_view icon, std::span<const std::string_view> res,
                         std::string_view demo) {
  return PageInfo{p, title, icon, K::Admin, G::Settings, "", "", nullptr, res, demo};
}

const std::array<PageInfo, 25> kPages = [] {
  std::array<PageInfo, 25> t{{
      report(Page::Dashboard, "Πίνακας ελέγχου", "▦", G::Queues, "dashboard", "", dashboard, false, true),
      report(Page::Summary, "Σύνοψη", "☰", G::Queues, "summary", "", summary, false, true),
      report(Page::ByQueue, "Ανά τμήμα", "⛃", G::Queues, "by_queue", "", by_queue, false, true),
      report(Page::ByAgent, "Ανά agent", "☺", G::Queues, "by_agent", "", by_agent, false, true),
      report(Page::ServiceLevel, "Επίπεδο εξυπηρέτησης", "⏱", G::Queues, "service_level", "", service_level, false, true),
      report(Page::UnansweredCallers, "Αναπάντητοι καλούντες", "☎", G::CallLists, "unanswered", "", unanswered_callers,
             true, true),
      report(Page::Traffic, "Κίνηση", "📈", G::Traffic, "traffic", "", traffic, false, true),
      report(Page::AnsweredList, "Απαντημένες κλήσεις", "✔", G::CallLists, "answered_list", "", answered_list, true, true),
      report(Page::UnansweredList, "Αναπάντητες κλήσεις", "✖", G::CallLists, "unanswered", "calls", unanswered_list, true,
             true),
      report(Page::LostByAgent, "Χαμένες ανά agent", "⚠", G::CallLists, "lost_by_agent", "", lost_by_agent, true, true),
      report(Page::Direct, "Απευθείας εισερχόμενες", "↘", G::NoQueue, "direct", "", direct, true, true),
      report(Page::Outgoing, "Εξερχόμενες", "↗", G::NoQueue, "outgoing", "", outgoing, true, true),
      report(Page::AgentPauses, "Παύσεις agents", "⏸", G::Agents, "agent_pauses", "", agent_pauses, true, true),
      admin(Page::Saved, "Αποθηκευμένες αναφορές", "💾", kSaved, "saved"),
      admin(Page::Email, "Αποστολές email", "✉", kEmail, "schedules"),
      admin(Page::Shifts, "Βάρδιες", "🕒", kShifts, "shifts"),
      admin(Page::Users, "Χρήστες", "👤", kUsers, "users"),
      admin(Page::Activity, "Αρχείο ενεργειών", "📜", kActivity, "activity"),
      admin(Page::Settings, "Ρυθμίσεις", "⚙", kSettings, "settings"),
      PageInfo{Page::Live, "Ζωντανή εικόνα", "◉", K::Live, G::Live, "", "", nullptr, kNone, "live"},
      PageInfo{Page::Wallboard, "Πίνακας τμημάτων", "▣", K::Wallboard, G::Live, "", "", nullptr, kNone, "wallboard"},
      report(Page::RgSummary, "Σύνοψη ομάδων", "◇", G::RingGroups, "ringgroups", "", rg_summary, false, true, true),
      // The ring-group views after the summary have no PDF of their own.
      report(Page::RgCalls, "Κλήσεις ομάδων", "≡", G::RingGroups, "ringgroups", "calls", rg_calls, true, false, true),
      report(Page::RgMembers, "Ανά μέλος ομάδας", "☺", G::RingGroups, "ringgroups", "members", rg_members, false, false,
             true),
      report(Page::RgMissed, "Αναπάντητοι (ομάδες)", "☏", G::RingGroups, "ringgroups", "missed", rg_missed, true, false,
             true),
  }};
  for (auto& i : t) {
    if (i.page == Page::UnansweredCallers) i.answered_later = true;
    if (i.page == Page::Traffic) {
      i.grouping_row = true;
      i.extension_note = false;  // traffic counts every call of the period
    }
  }
  return t;
}();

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

std::span<const PageInfo> all_pages() { return kPages; }

const PageInfo& page_info(Page p) {
  for (const auto& info : kPages)
    if (info.page == p) return info;
  return kPages[0];
}

std::span<const NavGroup> nav_groups() { return kGroups; }

std::optional<std::string_view> page_report_key(Page p) {
  auto k = page_info(p).report_key;
  if (k.empty()) return std::nullopt;
  return k;
}

std::optional<std::string_view> page_view(Page p) {
  auto v = page_info(p).view;
  if (v.empty()) return std::nullopt;
  return v;
}
