/*
 * Holds one constant table that describes each page, and answers questions about a page by looking
 * up its row. The report key decides whether a page is a report; an empty key or view comes back
 * as no value. Administration pages are recognised by their enum range instead. The returned views
 * and spans point into static data, so callers may keep them.
 */
#include "main/pages.h"

#include <array>

namespace {
using namespace std::string_view_literals;
// PageInfo holds only a span, so these arrays need static storage for the table to refer to.
constexpr std::array<std::string_view, 0> kNone{};
constexpr std::array kSaved{"saved"sv};
constexpr std::array kEmail{"schedules"sv, "saved"sv, "templates"sv, "sendlog"sv};
constexpr std::array kShifts{"shifts"sv};
constexpr std::array kUsers{"users"sv};
constexpr std::array kActivity{"activity"sv};
constexpr std::array kSettings{"settings"sv};

// Position and enum value differ after Settings, because 19 is unused: Live has value 20 but index
// 19. Look rows up through page_info, not by index. The size must grow with the enum; a size
// larger than the number of rows would add blank entries that carry Page::Dashboard.
const std::array<PageInfo, 25> kPages{{
    {Page::Dashboard, "Πίνακας ελέγχου", "▦", "dashboard", "", kNone},
    {Page::Summary, "Σύνοψη", "☰", "summary", "", kNone},
    {Page::ByQueue, "Ανά τμήμα", "⛃", "by_queue", "", kNone},
    {Page::ByAgent, "Ανά agent", "☺", "by_agent", "", kNone},
    {Page::ServiceLevel, "Επίπεδο εξυπηρέτησης", "⏱", "service_level", "", kNone},
    {Page::UnansweredCallers, "Αναπάντητοι καλούντες", "☎", "unanswered", "", kNone},
    {Page::Traffic, "Κίνηση", "📈", "traffic", "", kNone},
    {Page::AnsweredList, "Απαντημένες κλήσεις", "✔", "answered_list", "", kNone},
    {Page::UnansweredList, "Αναπάντητες κλήσεις", "✖", "unanswered", "calls", kNone},
    {Page::LostByAgent, "Χαμένες ανά agent", "⚠", "lost_by_agent", "", kNone},
    {Page::Direct, "Απευθείας εισερχόμενες", "↘", "direct", "", kNone},
    {Page::Outgoing, "Εξερχόμενες", "↗", "outgoing", "", kNone},
    {Page::AgentPauses, "Παύσεις agents", "⏸", "agent_pauses", "", kNone},
    {Page::Saved, "Αποθηκευμένες αναφορές", "💾", "", "", kSaved},
    {Page::Email, "Αποστολές email", "✉", "", "", kEmail},
    {Page::Shifts, "Βάρδιες", "🕒", "", "", kShifts},
    {Page::Users, "Χρήστες", "👤", "", "", kUsers},
    {Page::Activity, "Αρχείο ενεργειών", "📜", "", "", kActivity},
    {Page::Settings, "Ρυθμίσεις", "⚙", "", "", kSettings},
    {Page::Live, "Ζωντανή εικόνα", "◉", "", "", kNone},
    {Page::Wallboard, "Πίνακας τμημάτων", "▣", "", "", kNone},
    {Page::RgSummary, "Σύνοψη ομάδων", "◇", "ringgroups", "", kNone},
    {Page::RgCalls, "Κλήσεις ομάδων", "≡", "ringgroups", "calls", kNone},
    {Page::RgMembers, "Ανά μέλος ομάδας", "☺", "ringgroups", "members", kNone},
    {Page::RgMissed, "Αναπάντητοι (ομάδες)", "☏", "ringgroups", "missed", kNone},
}};
}  // namespace

std::span<const PageInfo> all_pages() { return kPages; }

const PageInfo& page_info(Page p) {
  for (const auto& info : kPages)
    if (info.page == p) return info;
  // A value without a row, such as 19, falls back to the dashboard, so the reference is valid for
  // any input.
  return kPages[0];
}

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

bool is_report_page(Page p) { return !page_info(p).report_key.empty(); }
// Relies on the administration pages being consecutive, Saved = 13 to Settings = 18. A new one
// must get a value inside that range.
bool is_admin_page(Page p) { return p >= Page::Saved && p <= Page::Settings; }
