// Polling the live snapshot (one request at a time, at most one every 2 whole seconds),
// posting call actions, and the small rules the live pages share.
#pragma once
#include <optional>
#include <string>

#include "app/live/live_state.h"
#include "net/workers.h"

void poll_live(LiveState& l, const JobContext& ctx, bool force, Instant now);
void poll_live(LiveState& l, const JobContext& ctx, bool force);

// Posting a call action from the live page or the wallboard.
void send_live_action(LiveState& l, const JobContext& ctx, Json action);

// Seconds since the last live reply; 0 when the clock reads earlier.
double live_age_seconds(const LiveState& l, Instant now);

// The description's "me"."can_act" is the JSON value true.
bool allowed_to_act(const Json& meta);

// The first object of `extensions` whose "ext" equals `id`.
std::optional<Json> find_extension(const Json& extensions, const std::string& id);

// Closing the extension window also drops a pending hang-up confirmation.
void close_extension_window(LiveState& l);
