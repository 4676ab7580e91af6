// When a successful live reply chimes: a caller waiting in a shown department who was not
// waiting in the previous successful reply, while the sound option is on.
#pragma once
#include "app/shell/config.h"
#include "app/wallboard/wallboard_state.h"
#include "base/json_read.h"

// Runs on every successful live reply, before the snapshot replaces the old one,
// whatever page is shown. The first reply never chimes; a failed chime is silent.
void apply_chime_rule(WallboardState& wb, const Config& config, const Json& snapshot);

// Plays the chime once; it replaces the one before, which stops first. A failure shows
// nothing and leaves no player.
void start_chime(WallboardState& wb);
