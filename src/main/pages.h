// The screens of the program: title, navigation icon, report key and view, and the
// administration resources each page loads.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

enum class Page : std::uint8_t {
  Dashboard = 0,
  Summary = 1,
  ByQueue = 2,
  ByAgent = 3,
  ServiceLevel = 4,
  UnansweredCallers = 5,
  Traffic = 6,
  AnsweredList = 7,
  UnansweredList = 8,
  LostByAgent = 9,
  Direct = 10,
  Outgoing = 11,
  AgentPauses = 12,
  Saved = 13,
  Email = 14,
  Shifts = 15,
  Users = 16,
  Activity = 17,
  Settings = 18,
  Live = 20,
  Wallboard = 21,
  RgSummary = 22,
  RgCalls = 23,
  RgMembers = 24,
  RgMissed = 25,
};

struct PageInfo {
  Page page;
  std::string_view title;
  std::string_view icon;
  std::string_view report_key;  // empty: not a report page
  std::string_view view;        // empty: no sub-view
  std::span<const std::string_view> admin_resources;
};

// Every page, in value order.
std::span<const PageInfo> all_pages();
const PageInfo& page_info(Page p);

inline std::string_view page_title(Page p) { return page_info(p).title; }
inline std::string_view page_icon(Page p) { return page_info(p).icon; }
std::optional<std::string_view> page_report_key(Page p);
std::optional<std::string_view> page_view(Page p);
inline std::span<const std::string_view> page_admin_resources(Page p) { return page_info(p).admin_resources; }

bool is_report_page(Page p);
bool is_admin_page(Page p);
inline bool is_live_page(Page p) { return p == Page::Live || p == Page::Wallboard; }
inline int page_number(Page p) { return static_cast<int>(p); }
