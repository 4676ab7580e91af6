// The one application record: everything the interface shows or remembers.
#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "api/waker.h"
#include "api/worker_message.h"
#include "call_detail/call_detail_state.h"
#include "main/config.h"
#include "main/pages.h"
#include "main/text_helpers.h"
#include "model/json_read.h"
#include "model/view_model.h"
#include "reports/report_state.h"

class ApiClient;

using Clock = std::chrono::steady_clock;
using Instant = Clock::time_point;

struct DemoState {
  std::optional<std::string> demo_shot;
  float demo_scroll = 0.0f;
  std::uint32_t demo_frames = 0;
  bool demo_shot_taken = false;
};

// What the pages ask of the window between frames.
struct UiRequests {
  std::optional<Instant> repaint_at;        // nearest requested repaint
  std::optional<std::string> window_title;  // set: the title changes at the end of the frame
  std::optional<std::string> screenshot;    // set: save the rendered frame here, then exit
};

struct App {
  // Shell.
  ResultSender result_sender;
  ResultReceiver result_receiver;
  Config config;
  std::string status_line;
  Json meta;
  Page page = Page::Dashboard;
  std::optional<DemoState> demo;
  Waker waker;
  UiRequests ui;

  // Server connection and session.
  std::shared_ptr<ApiClient> api;
  std::uint64_t session = 0;  // raised at every connect; older results are dropped
  bool logged_in = false;
  std::string password;
  std::string login_message;
  std::optional<std::string> pending_fingerprint;
  bool connecting = false;
  std::string display_name;

  // Report pages: the criteria.
  PeriodPreset period = PERIOD_TODAY;
  PickerDate from;
  PickerDate to;
  std::set<std::string> queues;
  std::set<std::string> agents;
  std::int64_t sl = 20;
  std::int64_t initial_period = 10;
  std::int64_t interval = 10;
  std::int64_t max_period = 60;
  std::int64_t min_talk = 0;
  std::int64_t min_wait = 0;
  std::optional<std::int64_t> shift_id;
  std::optional<std::string> rgroup;
  // Report pages: runs and what they left.
  std::uint64_t generation = 0;
  bool report_loading = false;
  Instant report_requested_at;
  std::optional<LoadedReport> loaded_report;
  std::optional<std::vector<ViewBlock>> view;
  std::string report_title;
  std::string report_error;
  std::string search_text;
  bool only_not_answered_later = true;
  TrafficGrouping traffic_grouping = TrafficGrouping::Hour;
  std::optional<std::int64_t> loaded_saved_id;
  bool pdf_loading = false;
  bool save_dialog_open = false;
  bool save_as_new = false;
  std::string save_name;
  std::optional<WizardState> wizard;
  bool queue_picker_open = false;
  bool agent_picker_open = false;

  // Export and e-mail.
  bool mail_busy = false;

  // Call detail and recordings.
  std::optional<CallDetailState> call_detail;
  std::optional<AudioPlayer> player;

  // Live monitoring.
  Json live;
  Instant live_updated_at;
  Instant live_polled_at;
  bool live_in_flight = false;
  std::string live_error;
  std::string live_info;
  std::string live_search;
  bool only_in_call = false;
  std::string transfer_target;
  std::optional<std::string> selected_extension;
  std::optional<std::pair<std::string, std::string>> pending_hangup;  // question, channel
  std::optional<std::unordered_set<std::string>> waiting_keys;
  bool fullscreen = false;
  std::optional<AudioPlayer> chime_player;

  // Administration.
  std::string admin_form;
  Json admin_record;
  std::string admin_success;
  std::string admin_error;
  bool admin_busy = false;
  std::unordered_map<std::string, Json> admin_cache;
  std::uint64_t email_tab = 0;
  std::string activity_search;
  std::string user_password;
  std::string recipients_text;
};

// Builds the record as start-up does after the fonts and the style: the channel, the
// settings file, the custom range (a week ago to today), the clocks, then the demo mode
// when ORVANTA_DEMO is set.
std::unique_ptr<App> build_app();

// Asks for a repaint no later than `at`.
void request_repaint_at(App& app, Instant at);
void request_repaint_after(App& app, double seconds);
