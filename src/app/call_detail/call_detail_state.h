// The one call window and the player of its recording.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json_read.h"
#include "model/view_model.h"
#include "platform/audio.h"

// A downloaded recording as the window keeps it: the server's file name and the bytes,
// shared (read-only) with every player made from them, so starting playback never copies
// a file of up to the download limit on the interface thread.
struct KeptRecording {
  std::string name;
  std::shared_ptr<const std::vector<unsigned char>> bytes;
};

struct CallDetailState {
  std::string id;     // the call shown: the link text without "rec:"
  std::string error;  // the window's error line; empty: none
  std::string save_error;  // a failed save's text put into `error`, which a later good save takes back
  std::optional<KeptRecording> recording;          // the last download, kept for saving
  std::optional<std::pair<Table, Table>> tables;   // "det_legs", "det_ev"
  std::optional<Json> reply;                       // GET /call/{id}, once it arrived
  bool recording_loading = false;  // a recording download for this call is running
  bool play_after_load = false;    // download as soon as the reply shows a recording
  bool recording_only = false;     // the window shows the recording section alone
};

struct CallState {
  std::optional<CallDetailState> open_call;      // present exactly while the window is open
  std::optional<AudioPlayer> recording_player;   // the open call's recording, once started
};
