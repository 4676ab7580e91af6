// The open call window and the sound being played.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "net/downloaded_file.h"
#include "base/json_read.h"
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

// A sound being played; dropping it stops playback and releases the output.
class AudioPlayer {
 public:
  struct Impl;
  explicit AudioPlayer(std::unique_ptr<Impl> impl, std::string label);
  AudioPlayer(AudioPlayer&&) noexcept;
  AudioPlayer& operator=(AudioPlayer&&) noexcept;
  ~AudioPlayer();
  const std::string& label() const { return label_; }
  Impl* impl() const { return impl_.get(); }

 private:
  std::unique_ptr<Impl> impl_;
  std::string label_;
};

// Plays WAV bytes on the default output; the player, or why it could not start.
std::variant<AudioPlayer, std::string> play_audio_bytes(std::vector<unsigned char> bytes, std::string label);

// The two tables of the call window from the GET /call reply (null gives empty tables).
std::pair<Table, Table> build_call_detail(const Json& reply);

// The call window and the recording's player.
struct CallState {
  std::optional<CallDetailState> call_detail;  // the open call window
  std::optional<AudioPlayer> player;
};
