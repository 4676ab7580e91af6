// The screens of the program, one row each: title, navigation icon and group, report key
// and sub-view, builder, the wizard's entry and the flags the pages test. Everything that
// asks "what is this page" reads this table.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/compact_json.h"
#include "model/admin_resource.h"
#include "model/report_inputs.h"
#include "model/view_model.h"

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

// The eight navigation groups, in display order.
enum class NavGroupId : std::uint8_t { Live, Queues, RingGroups, Traffic, CallLists, NoQueue, Agents, Settings };

enum class PageKind : std::uint8_t { Report, Admin, Live, Wallboard };

using PageBuilder = std::vector<ViewBlock> (*)(JsonRef reply, const ReportInputs& in);

struct PageInfo {
  Page page;
  std::string_view title;
  std::string_view icon;
  PageKind kind;
  NavGroupId group;
  std::string_view report_key;  // empty: not a report page
  std::string_view view;        // empty: no sub-view
  PageBuilder builder;          // null: not a report page
  std::span<const AdminResource> admin_resources = {};
  // The page's own name: its folder of golden cases, and ORVANTA_PAGE's name for a page
  // without a report key.
  std::string_view name;
  // The wizard offers the report kinds with a description, at their place (from 1), under
  // their wizard title, or the page's title when that is empty.
  int wizard_place = 0;
  std::string_view wizard_title = {};
  std::string_view wizard_description = {};
  bool call_list = false;       // the search row above the view
  bool answered_later = false;  // the "only not answered later" option in that row
  bool grouping_row = false;    // the traffic grouping choices
  bool ring_group = false;      // offered only when the server lists ring groups
  bool pdf_possible = false;    // the server may render this page's PDF
  bool extension_note = false;  // the note on a partial extension filter applies
};

// Every page, in value order (one row per value of Page).
std::span<const PageInfo> all_pages();
const PageInfo& page_info(Page p);

struct NavGroup {
  NavGroupId id;
  std::string_view title;
  std::vector<Page> pages;  // in display order
};
// The eight groups in display order.
std::span<const NavGroup> nav_groups();

inline std::string_view page_title(Page p) { return page_info(p).title; }
inline std::string_view page_icon(Page p) { return page_info(p).icon; }
std::optional<std::string_view> page_report_key(Page p);
std::optional<std::string_view> page_view(Page p);
inline std::span<const AdminResource> page_admin_resources(Page p) { return page_info(p).admin_resources; }

inline bool is_report_page(Page p) { return page_info(p).kind == PageKind::Report; }
inline bool is_admin_page(Page p) { return page_info(p).kind == PageKind::Admin; }
inline bool is_live_page(Page p) { return page_info(p).kind == PageKind::Live || page_info(p).kind == PageKind::Wallboard; }
inline int page_number(Page p) { return static_cast<int>(p); }

struct ReportKind {
  std::string_view key;
  std::string_view title;
  std::string_view description;
};

// The report kinds the wizard offers, in the wizard's order.
std::span<const ReportKind> report_kinds();
