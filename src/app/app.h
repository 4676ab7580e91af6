// The one application record: it composes the state of every feature. Workers never see
// it; they get a JobContext and send one message back.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/admin/admin_state.h"
#include "app/call_detail/call_detail_state.h"
#include "app/export/mail_state.h"
#include "app/live/live_state.h"
#include "app/reports/report_state.h"
#include "app/session/session_state.h"
#include "app/shell/config.h"
#include "app/shell/ui_requests.h"
#include "app/wallboard/wallboard_state.h"
#include "app/wizard/wizard_state.h"
#include "base/clock.h"
#include "base/waker.h"
#include "model/pages.h"
#include "net/worker_message.h"
#include "net/workers.h"

struct DemoState {
  std::optional<std::string> demo_shot;
  float demo_scroll = 0.0f;
  float demo_list_scroll = 0.0f;  // ORVANTA_LIST_SCROLL: the call lists' own offset
  std::uint32_t demo_frames = 0;
  bool demo_shot_taken = false;
};

struct App {
  // Shell.
  ResultSender result_sender;
  ResultReceiver result_receiver;
  Waker waker;
  Config config;
  std::string status_line;
  Page page = Page::Dashboard;
  std::optional<DemoState> demo;
  UiRequests ui;

  // Features.
  SessionState session;
  ReportState reports;
  std::optional<WizardState> wizard;
  MailState mail;
  CallState call;
  LiveState live;
  WallboardState wallboard;
  AdminState admin;
};

// Builds the record as start-up does after the fonts and the style: the channel, the
// settings file, the custom range (a week ago to today), the clocks, then the demo mode
// when ORVANTA_DEMO is set.
std::unique_ptr<App> build_app();

// What a worker of the current session is given.
JobContext job_context(const App& app);
