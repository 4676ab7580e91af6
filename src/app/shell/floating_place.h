// Where a floating window (the call window, the recording, the live page's extension and
// its confirmation) first stands over the main window: at its own place and size where
// they fit, else moved and, only where the main window is smaller, made smaller, so that
// it is whole inside and its close button and resize grip stay within reach.
#pragma once

struct FloatingPlace {
  float x = 0, y = 0;  // from the main window's top left corner
  float w = 0, h = 0;  // 0: sized to its contents (not known before it is drawn)
};

// `wanted` moved up and left just enough to lie inside `area_w` × `area_h`, never past the
// top left corner; a side longer than the main window's is cut to it. A side sized to
// its contents stays 0 and is placed as if it were (fit again once its size is known).
FloatingPlace fit_window(FloatingPlace wanted, float area_w, float area_h);
