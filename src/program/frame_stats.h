// A measuring switch of the demo mode: ORVANTA_FRAME_STATS=N draws N frames back to back
// once the page has loaded, then prints how long the start took (to the first frame and
// to the page loaded) and how much CPU time a frame cost, and exits.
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
  // `loading`: the frame showed the page still loading (not counted).
  void frame_end(bool loading);
  // After the frame is on screen; true when the run is complete.
  bool frame_shown();
  void print() const;

 private:
  std::chrono::steady_clock::time_point start_;
  std::uint64_t wanted_ = 0;
  double first_frame_ms_ = -1;
  double ready_ms_ = -1;
  double cpu_at_begin_ = 0;
  std::vector<double> cpu_ms_;
};
