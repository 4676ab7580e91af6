// The navigation groups and what choosing a page does.
#pragma once
#include <string>
#include <string_view>

#include "app/app.h"

// Ring groups are offered when the description lists at least one.
bool ring_groups_offered(const Json& meta);
// Whether the navigation shows the group (the ring-group pages only with ring groups).
bool nav_group_shown(const NavGroup& g, const Json& meta);

bool nav_group_collapsed(const Config& c, std::string_view title);
// Collapses an open group or opens a collapsed one (every copy of its title goes), then
// writes the settings file.
void toggle_nav_group(Config& c, std::string_view title);

// The page change of a navigation click: clears the page's leftovers and starts what the
// new page needs (its resources, a live poll or its report).
void change_page(App& app, Page p);

// The note under the toolbar when only some extensions are chosen; empty when none.
std::string extension_filter_note(const ReportCriteria& c, Page page, const Json& meta);
