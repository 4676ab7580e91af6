// What the report pages keep: the criteria, the run in flight, the loaded report and its
// view, the page's local options and the report windows' flags.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "base/compact_json.h"
#include "base/json_read.h"
#include "base/text_helpers.h"
#include "model/pages.h"
#include "model/report_inputs.h"
#include "model/view_model.h"
#include "app/reports/view_jobs.h"
#include "model/view_search.h"

// 0 today, 1 yesterday, 2 this week, 3 last week, 4 this month, 5 last month,
// 6 this year, 7 last year, 8 custom. Weeks start on Monday.
using PeriodPreset = std::uint8_t;
inline constexpr PeriodPreset PERIOD_TODAY = 0;
inline constexpr PeriodPreset PERIOD_LAST_WEEK = 3;
inline constexpr PeriodPreset PERIOD_CUSTOM = 8;
inline constexpr PeriodPreset PERIOD_COUNT = 9;

std::string_view period_key(PeriodPreset p);
std::string_view period_preset_label(PeriodPreset p);
// A stored key back to its preset; a key outside the list is custom.
PeriodPreset period_from_key(std::string_view key);

// The report selection, kept while the program runs.
struct ReportCriteria {
  PeriodPreset period = PERIOD_TODAY;
  PickerDate from;
  PickerDate to;
  std::set<std::string> queues;  // empty: all
  std::set<std::string> agents;  // empty: all
  std::int64_t sl = 20;
  std::int64_t initial_period = 10;
  std::int64_t interval = 10;
  std::int64_t max_period = 60;
  std::int64_t min_talk = 0;
  std::int64_t min_wait = 0;
  std::optional<std::int64_t> shift_id;
  std::optional<std::string> rgroup;
};

// The last report that arrived, with what it was asked for. The reply is shared with the
// view worker, which builds pages of it.
struct LoadedReport {
  std::shared_ptr<const CompactJson> reply;
  Page page = Page::Dashboard;
  std::string period_text;  // the criteria's period when the request was built
  Json request;             // the body that produced it
};
// Shares a reply; whoever lets go of it last, it is freed on a thread of its own.
std::shared_ptr<const CompactJson> share_reply(CompactJson reply);

// The report request in flight: what its reply will be kept with.
struct ReportRun {
  Page page = Page::Dashboard;
  std::string period_text;
  Json request;
  bool demo = false;  // the demo folder's reply, read at start-up: no "updated" status
};

// Where a write of a stored definition came from.
enum class SavedPostSource : std::uint8_t { SaveDialog, Wizard };

// One "/saved" write in flight and what its answer may do.
struct SavedPost {
  std::string name;  // as posted: the status line and the title use it
  SavedPostSource source = SavedPostSource::SaveDialog;
  bool adopt = false;  // the answer's id and this name become the applied definition
  // When it was posted: the answer adopts only while neither has changed.
  Page page = Page::Dashboard;
  std::uint64_t definition_stamp = 0;
  std::uint64_t session = 0;
};

// The name of a save window's write that failed, offered again by the window's next opening
// while the same definition is on screen.
struct FailedSave {
  std::string name;
  Page page = Page::Dashboard;
  std::uint64_t definition_stamp = 0;
};

struct ReportState {
  ReportCriteria criteria;
  std::string report_title;                     // custom title; empty: the page's
  std::optional<std::int64_t> applied_saved_id;  // the saved definition last applied or saved

  std::uint64_t generation = 0;
  bool report_loading = false;
  Instant report_requested_at{};
  ReportRun run;  // of the latest generation
  std::optional<LoadedReport> loaded_report;
  ShownView view;
  ViewJobs view_jobs;  // searches, sorts and rebuilds of the view, on a worker
  std::string report_error;

  // Local options of the page, applied by rebuilding the view.
  std::string search_text;
  bool only_not_answered_later = true;
  TrafficGrouping traffic_grouping = TrafficGrouping::Hour;

  bool pdf_loading = false;

  // The report windows.
  bool save_dialog_open = false;
  bool save_as_new = false;
  std::string save_name;
  // Raised whenever the applied definition is replaced (an apply) or dropped (a page change).
  std::uint64_t definition_stamp = 0;
  std::uint64_t last_saved_post = 0;  // number of the latest "/saved" write
  std::uint64_t adopted_post = 0;     // the latest write whose answer was adopted
  std::map<std::uint64_t, SavedPost> saved_posts;  // writes in flight, by number
  std::optional<FailedSave> failed_save;
  bool queue_picker_open = false;
  bool agent_picker_open = false;

  // The report pages share one scroll area, which keeps its place for a run again, a search,
  // a sort or an option; a page opened anew starts at its top.
  std::uint64_t page_openings = 0;
  std::uint64_t openings_drawn = 0;
};

// A report page opened anew: chosen in the navigation, or a saved definition applied.
void note_page_opened(ReportState& r);
// True on the first drawing after an opening, which then starts the page at its top; false
// after that until the next opening.
bool take_page_opening(ReportState& r);
