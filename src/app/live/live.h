// Polling the live snapshot (one request at a time, no sooner than 2 whole seconds after
// the previous start unless forced), posting call actions, the snapshot's age and the
// running times that count on from it.
#pragma once
#include <string>

#include "app/live/action_bodies.h"
#include "app/live/live_state.h"
#include "net/workers.h"

// Starts GET /live when allowed: never while one runs (forced or not); unless forced,
// only once the whole seconds since the last start reach 2 (an instant ahead of `now`
// counts as none); never without a server client.
void poll_live(LiveState& l, const JobContext& ctx, bool force, Instant now);
void poll_live(LiveState& l, const JobContext& ctx, bool force);

// Posts a call action (no in-flight guard: actions may overlap); dropped without a
// client. Shows "Εκτέλεση…" and clears both error lines.
void send_live_action(LiveState& l, const JobContext& ctx, const LiveCallAction& action);

// Seconds since the snapshot arrived; 0 when the clock reads earlier.
double live_age(const LiveState& l, Instant now);
// What the headers show: the age in whole seconds and "″".
std::string age_text(double age);

// A time that counts on from the snapshot ("secs" of a call or a ring-group call, "wait"
// of a caller): the snapshot's seconds plus the age.
inline double running_seconds(double snapshot_seconds, double age) { return snapshot_seconds + age; }
// The same as "m:ss" / "h:mm:ss", rounded half away from zero, never below 0.
std::string running_text(double snapshot_seconds, double age);
// A department's longest wait now: "max_wait" plus the age while callers wait, else 0.
double live_max_wait(const Json& queue, double age);

// The description's "me"."can_act" read as a flag (only JSON true allows actions).
bool can_act(const Json& meta);

// The first element of `extensions` whose "ext" text equals `number` byte for byte.
const Json* find_extension(const Json& extensions, const std::string& number);

// Closing the extension window also drops a pending hang-up confirmation.
void close_extension_window(LiveState& l);
