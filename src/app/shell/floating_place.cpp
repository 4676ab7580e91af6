#include "app/shell/floating_place.h"

#include <algorithm>

namespace {
// One side: its length cut to the room, its start moved back until its end is inside.
void fit_side(float& start, float& length, float room) {
  room = std::max(0.0f, room);
  length = std::min(length, room);
  start = std::clamp(start, 0.0f, room - length);
}
}  // namespace

FloatingPlace fit_window(FloatingPlace wanted, float area_w, float area_h) {
  FloatingPlace p = wanted;
  fit_side(p.x, p.w, area_w);
  fit_side(p.y, p.h, area_h);
  return p;
}
