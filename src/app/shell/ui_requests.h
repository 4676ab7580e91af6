// What the pages ask of the window between frames.
#pragma once
#include <optional>
#include <string>

#include "base/clock.h"

struct UiRequests {
  std::optional<Instant> repaint_at;        // nearest requested repaint
  std::optional<std::string> window_title;  // set: the title changes at the end of the frame
  std::optional<std::string> screenshot;    // set: save the rendered frame here, then exit
  bool fullscreen = false;                  // the window fills the screen (the wallboard's)
  bool screenshot_run = false;              // a demo run that ends with a screenshot
  bool loading = false;                     // the demo's page is still loading
};

// Asks for a repaint no later than `at`.
void request_repaint_at(UiRequests& ui, Instant at);
void request_repaint_after(UiRequests& ui, double seconds);
