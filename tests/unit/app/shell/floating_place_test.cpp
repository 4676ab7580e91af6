// A floating window's first place over main windows of every size the program allows and
// smaller: whole inside, its own size wherever that fits.
#include <gtest/gtest.h>

#include "app/call_detail/call_window.h"
#include "app/shell/floating_place.h"

// Each row passes a wanted place and a main window size to fit_window. The expected places follow
// one rule per axis: the size is cut to the area, then the position is pulled back so the far edge
// stays inside, and never goes below 0.
TEST(FloatingWindow, WholeInsideTheMainWindow) {
  struct Case {
    const char* what;
    // A width or height of 0 stands for contents not measured yet. It comes back as 0 and does not
    // move the window.
    FloatingPlace wanted;
    float area_w, area_h;
    FloatingPlace placed;
  };
  // At 980 x 600 the call window moves to x = 980 - 900 = 80 and y = 600 - 560 = 40. At 800 x 500
  // it is larger than the area on both axes, so it shrinks to 800 x 500 at (0, 0).
  const Case cases[] = {
      {"the call window at the first size", {280, 90, 900, 560}, 1360, 860, {280, 90, 900, 560}},
      {"the call window at 1360 x 768", {280, 90, 900, 560}, 1360, 768, {280, 90, 900, 560}},
      {"just fits", {280, 90, 900, 560}, 1180, 650, {280, 90, 900, 560}},
      {"the smallest window: moved, not shrunk", {280, 90, 900, 560}, 980, 600, {80, 40, 900, 560}},
      {"in between", {280, 90, 900, 560}, 1100, 620, {200, 60, 900, 560}},
      {"a main window smaller than it", {280, 90, 900, 560}, 800, 500, {0, 0, 800, 500}},
      {"narrower only", {280, 90, 900, 560}, 850, 768, {0, 90, 850, 560}},
      {"sized to its contents, before they are known", {300, 110, 0, 0}, 980, 600, {300, 110, 0, 0}},
      {"the recording once its size is known", {300, 110, 720, 90}, 980, 600, {260, 110, 720, 90}},
      {"the extension window, its height from its calls", {260, 120, 460, 0}, 980, 600, {260, 120, 460, 0}},
      {"the extension window with many calls", {260, 120, 460, 560}, 980, 600, {260, 40, 460, 560}},
      {"the confirmation at the smallest window", {370, 320, 430, 110}, 980, 600, {370, 320, 430, 110}},
      {"never past the top left corner", {-20, -5, 300, 200}, 980, 600, {0, 0, 300, 200}},
      {"a place beyond the main window", {1500, 900, 300, 200}, 980, 600, {680, 400, 300, 200}},
  };
  for (const Case& c : cases) {
    FloatingPlace p = fit_window(c.wanted, c.area_w, c.area_h);
    EXPECT_FLOAT_EQ(p.x, c.placed.x) << c.what;
    EXPECT_FLOAT_EQ(p.y, c.placed.y) << c.what;
    EXPECT_FLOAT_EQ(p.w, c.placed.w) << c.what;
    EXPECT_FLOAT_EQ(p.h, c.placed.h) << c.what;
  }
}

// Ties the literal numbers of the table above to what call_window_form really returns, so a
// changed form fails here.
TEST(FloatingWindow, TheCallWindowsOwnPlaceFitsTheStartSize) {
  // 900 x 560 at (280, 90): what it has wherever the main window holds it.
  CallWindowForm full = call_window_form(false);
  FloatingPlace p = fit_window({full.x, full.y, full.width, full.height}, 1360, 860);
  EXPECT_FLOAT_EQ(p.x, 280);
  EXPECT_FLOAT_EQ(p.y, 90);
  EXPECT_FLOAT_EQ(p.w, 900);
  EXPECT_FLOAT_EQ(p.h, 560);
}
