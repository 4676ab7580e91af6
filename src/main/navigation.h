// The navigation groups and what choosing a page does.
#pragma once
#include <span>
#include <string_view>
#include <vector>

#include "main/app.h"

struct NavGroup {
  std::string_view title;
  std::vector<Page> pages;
};

// The eight groups in display order.
std::span<const NavGroup> nav_groups();

// Ring groups are offered when the description lists at least one.
bool ring_groups_offered(const Json& meta);

bool nav_group_collapsed(const Config& c, std::string_view title);
// Collapses an open group or opens a collapsed one (every copy of its title goes), then
// writes the settings file.
void toggle_nav_group(Config& c, std::string_view title);

// The page change of a navigation click: clears the page's leftovers and starts what the
// new page needs (its resources, a live poll or its report).
void change_page(App& app, Page p);

// The note under the toolbar when only some extensions are chosen; empty when none.
std::string extension_filter_note(const App& app);
