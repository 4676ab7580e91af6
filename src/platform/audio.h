// Sound output: a sound the output device pulls its samples from, the opened default
// output, and the handle of one playing sound. Every sound gets a device of its own, so
// several can play at once, and gives it back once it has ended; the interface thread
// only ever touches atomics of a player.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

// A sound as frames of interleaved samples. read() runs on the audio thread while others
// may hold the sound too: it must not change the object and must be safe from any thread.
class PcmSource {
 public:
  virtual ~PcmSource() = default;
  virtual int channels() const = 0;
  virtual int sample_rate() const = 0;
  virtual std::uint64_t frame_count() const = 0;
  // Frames [first, first + count) as interleaved float32 in [-1, 1], count * channels()
  // values; the range lies within frame_count().
  virtual void read(std::uint64_t first, std::size_t count, float* out) const = 0;
};

struct AudioDevice;
class AudioPlayer;

// The default output, opened and silent. Dropping it closes the device.
class AudioOutput {
 public:
  AudioOutput(AudioOutput&&) noexcept;
  AudioOutput& operator=(AudioOutput&&) noexcept;
  ~AudioOutput();

 private:
  explicit AudioOutput(std::shared_ptr<AudioDevice> device);
  std::shared_ptr<AudioDevice> device_;
  friend std::variant<AudioOutput, std::string> open_audio_output();
  friend std::variant<AudioPlayer, std::string> start_playback(AudioOutput, std::unique_ptr<PcmSource>, std::string);
};

// A sound being played. Every operation is cheap and never waits for the audio thread.
// Dropping the player silences it at once; its device is closed in the background. A
// sound played to its end gives its device back by itself (closed in the background too)
// while the player stays, at its end.
class AudioPlayer {
 public:
  AudioPlayer(AudioPlayer&&) noexcept;
  AudioPlayer& operator=(AudioPlayer&&) noexcept;
  ~AudioPlayer();

  const std::string& label() const { return label_; }
  // Seconds, as the sound declares them; absent when it cannot tell.
  std::optional<double> total_duration() const { return total_duration_; }
  bool is_paused() const;
  void set_paused(bool paused);
  // Seconds played, with fraction.
  double position() const;
  // Moves playback to `seconds` (0 to the length); false when that is not a position of
  // the sound. Seeking after the end plays again from there, on a device opened anew
  // (false when none can be opened).
  bool try_seek(double seconds);
  // True once the sound has been played to its end.
  bool is_empty() const;

 private:
  AudioPlayer(std::shared_ptr<AudioDevice> device, std::string label, std::optional<double> total_duration);
  std::shared_ptr<AudioDevice> device_;
  std::string label_;
  std::optional<double> total_duration_;
  friend std::variant<AudioPlayer, std::string> start_playback(AudioOutput, std::unique_ptr<PcmSource>, std::string);
};

// Opens the system's default output with its default configuration (initialising the
// audio system on first use), or gives the failure text. Where the output takes one device
// at a time and one that was given up is still closing, it waits for that close first.
std::variant<AudioOutput, std::string> open_audio_output();

// Starts `sound` on `output` at once, converted to the device's rate, channels and format
// as the device pulls samples. On failure the output is closed and the text returned.
std::variant<AudioPlayer, std::string> start_playback(AudioOutput output, std::unique_ptr<PcmSource> sound,
                                                      std::string label);

// Waits (up to `limit_seconds`) for the devices of dropped players and ended sounds to
// finish closing and, when no sound is open any more, shuts the audio system down again;
// the next sound starts it afresh. Call it before shutting SDL down. False when closes were still running.
bool finish_audio(double limit_seconds = 5.0);
