// The open call window and the sound being played.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/call_detail/play_audio.h"
#include "base/json_read.h"
#include "net/downloaded_file.h"
#include "model/view_model.h"

struct CallDetailState {
  std::string call_id;
  std::string error;
  std::optional<DownloadedFile> recording;
  std::optional<std::pair<Table, Table>> tables;  // legs, queue events
  std::optional<Json> reply;
  bool recording_loading = false;
  bool play_after_load = false;
  bool recording_only = false;
};

// The two tables of the call window from the GET /call reply (null gives empty tables).
std::pair<Table, Table> build_call_detail(const Json& reply);

// The call window and the recording's player.
struct CallState {
  std::optional<CallDetailState> call_detail;  // the open call window
  std::optional<AudioPlayer> player;
};
