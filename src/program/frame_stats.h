// A measuring switch of the demo mode: ORVANTA_FRAME_STATS=N draws N frames back to back,
// then prints how long the start took and how much CPU time a frame cost, and exits.
#pragma once
#include <chrono>
#include <cstdint>
#include <vector>

class FrameStats {
 public:
  // Active when ORVANTA_FRAME_STATS holds a frame count; `start` is the program's start.
  explicit FrameStats(std::chrono::steady_clock::time_point start);
  bool active() const { return wanted_ > 0; }
  // Around the interface thread's work of one frame (results, drawing, rendering).
  void frame_begin();
  void frame_end();
  // After the frame is on screen; true when the run is complete.
  bool frame_shown();
  void print() const;

 private:
  std::chrono::steady_clock::time_point start_;
  std::uint64_t wanted_ = 0;
  double first_frame_ms_ = -1;
  double cpu_at_begin_ = 0;
  std::vector<double> cpu_ms_;
};
