// What the central panel decides without drawing: the dashboard refresh, call links,
// header clicks, the live values of a frame and the report-window requests.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "main/app.h"

// More than 60 s since the last report request, on the dashboard, for today, not loading.
bool dashboard_refresh_due(const App& app, Instant now);

// Seconds since the last live reply; 0 when the clock reads earlier.
double live_age_seconds(const App& app, Instant now);

// The description's "me"."can_act" is the JSON value true.
bool allowed_to_act(const Json& meta);

// A clicked link: "rec:{id}" opens the recording of a call, anything else the call.
struct CallLink {
  std::string call_id;
  bool recording = false;
};
CallLink parse_call_link(const std::string& link);

// Opens the call window for a clicked link and starts the call's detail request
// (nothing without a server client).
void open_call_link(App& app, const std::string& link);

// The table a header click names: tables counted in block order, a table group counting
// each of its tables. nullptr beyond the last table.
Table* view_table_at(std::vector<ViewBlock>& view, std::size_t index);

// Sorts the clicked table of the current view by the clicked column.
void apply_header_click(App& app, std::size_t table_index, std::size_t column);

// The save window's confirmation: posts the page's definition and closes the window.
void save_report_confirmed(App& app);

// The wizard's last step: posts the new definition and, when asked, opens it.
void wizard_finished(App& app);

// Closing the extension window also drops a pending hang-up confirmation.
void close_extension_window(App& app);
