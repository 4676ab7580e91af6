// The recording row of the call window without drawing: what it shows in each state,
// its texts, when the seek slider seeks, and the name offered when the recording is saved.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "app/call_detail/call_detail_state.h"
#include "base/json_read.h"

// The reply's "recording": only "available": true counts; "size" in bytes (else 0).
struct RecordingInfo {
  bool available = false;
  double size = 0;
};
RecordingInfo recording_info(const Json& reply);

// What the row needs of a player, read once per frame.
struct PlayerReadout {
  bool paused = false;
  double position = 0;                 // seconds, with fraction
  std::optional<double> total;         // seconds, when the sound tells
  bool ended = false;                  // played to its end
};
// The player's readout when it plays the open call (its label is the call id).
std::optional<PlayerReadout> read_player(const std::optional<AudioPlayer>& player, const std::string& call_id);

enum class RecordingRowKind {
  Missing,   // no recording: the note and nothing more
  Playable,  // the play button and the size
  Loading,   // a spinner, "Λήψη…" and the size
  Controls,  // pause/resume, stop, slider, position, end mark, save
};

struct RecordingRow {
  RecordingRowKind kind = RecordingRowKind::Missing;
  std::string note;           // grey: the missing note, or the size in KB
  std::string pause_label;    // Controls: "⏸ Παύση" or "▶ Συνέχεια"
  bool pause_sets = true;     // Controls: what a click on it passes to set_paused
  std::optional<double> slider_max;  // Controls with a known length above 0
  double slider_value = 0;           // min(position, length)
  std::string position_text;         // "{p} / {T}"
  bool ended = false;                // "τέλος" after the position
  bool repaint = false;              // ask for a repaint after kRecordingRepaintSeconds
};
inline constexpr double kRecordingRepaintSeconds = 0.25;

RecordingRow recording_row(const Json& reply, bool recording_loading, const std::optional<PlayerReadout>& player);

// "{} KB": bytes / 1024 rounded to a whole number, halves away from zero.
std::string size_in_kb(double bytes);
// "{p} / {T}" in the duration text of the report tables; an unknown length reads 0:00.
std::string position_text(double position, std::optional<double> total);

// The seek slider in one frame. Clicks and drags hold the slider while the mouse is down,
// so a mouse seek waits for the release: that ends a click on the track as well as a
// drag; keys change it without holding it and seek at once.
struct SeekSliderInput {
  bool changed = false;             // the slider's value changed this frame
  bool held_by_mouse = false;       // a mouse button holds it (a press or a drag under way)
  bool released_after_change = false;  // the mouse let go of it after changing it
};
bool slider_seeks(const SeekSliderInput& in);

// The name the save dialog proposes: the server's file name as a plain base name
// (directories dropped; control, format and reserved characters replaced; broken UTF-8
// repaired; a device name made harmless; at most kMaxSavedNameBytes), or "{call id}.wav"
// (made plain the same way) when the download named no file.
inline constexpr std::size_t kMaxSavedNameBytes = 150;
std::string recording_file_name(std::string_view server_name, std::string_view call_id);
// One name made plain as above; empty when nothing usable is left.
std::string plain_file_name(std::string_view name);
