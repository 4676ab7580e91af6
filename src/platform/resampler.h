// Rate conversion of a sound for the output device, done here rather than by SDL's
// SDL_AudioStream, which loses frames when it resamples. Output frame j is the sound at
// source time j × in_rate / out_rate, band-limited by a Kaiser-windowed sinc, so n frames
// give exactly ceil(n × out_rate / in_rate) frames however the output is pulled.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio.h"

class Resampler {
 public:
  // `sound` must outlive the resampler. `mix_to_mono`: the channels are averaged into one.
  Resampler(const PcmSource& sound, int out_rate, bool mix_to_mono = false);

  int channels() const { return channels_; }
  // Output starts again at source frame `first` (at most the sound's length).
  void restart(std::uint64_t first);
  // Output frames still to come before the end of the sound.
  std::uint64_t remaining() const { return total_ - produced_; }
  // Writes up to `count` frames of channels() values; returns how many.
  std::size_t pull(float* out, std::size_t count);
  // The source frame heard `done` output frames after the last restart: first +
  // floor(done × in_rate / out_rate), at most the sound's length.
  std::uint64_t source_frame(std::uint64_t done) const;

 private:
  void fill(std::int64_t lo);  // the window of source frames from `lo` on
  void read_source(std::uint64_t first, std::size_t count, float* out);

  const PcmSource& sound_;
  bool mix_;
  int channels_;
  int source_channels_;
  std::uint64_t frames_;
  std::uint64_t step_num_;  // in_rate / gcd: source frames per step_den_ output frames
  std::uint64_t step_den_;  // out_rate / gcd
  bool same_rate_;
  float scale_;      // min(1, out_rate / in_rate): narrows the filter when the rate drops
  int half_width_;   // source frames on each side of an output time that the filter reaches

  std::uint64_t first_ = 0;
  std::uint64_t produced_ = 0;
  std::uint64_t total_ = 0;

  std::vector<float> window_;  // source frames [window_lo_, window_lo_ + window_frames_)
  std::int64_t window_lo_ = 0;
  std::size_t window_frames_ = 0;
  std::size_t window_capacity_ = 0;
  std::vector<float> scratch_;  // a read of all channels before they are mixed
  std::vector<float> weights_;
};
