#include "app/live/live.h"

#include <cstdio>

#include "app/live/snapshot.h"
#include "model/format.h"

void poll_live(LiveState& l, const JobContext& ctx, bool force, Instant now) {
  if (l.live_in_flight) return;  // a forced poll waits for the running one too
  if (!force) {
    if (l.live_last_request > now) return;
    auto whole = std::chrono::duration_cast<std::chrono::seconds>(now - l.live_last_request);
    if (whole.count() < 2) return;
  }
  if (!ctx.api) return;
  l.live_in_flight = true;
  l.live_last_request = now;
  start_live_poll(ctx);
}

void poll_live(LiveState& l, const JobContext& ctx, bool force) { poll_live(l, ctx, force, Clock::now()); }

void send_live_action(LiveState& l, const JobContext& ctx, const LiveCallAction& action) {
  if (!ctx.api) return;
  l.live_info = "Εκτέλεση…";
  l.live_error.clear();
  l.live_action_error.clear();
  start_live_action(ctx, live_action_body(action));
}

double live_age(const LiveState& l, Instant now) {
  if (now <= l.live_snapshot_time) return 0.0;
  return std::chrono::duration<double>(now - l.live_snapshot_time).count();
}

std::string age_text(double age) {
  char buf[320];
  std::snprintf(buf, sizeof buf, "%.0f", age);
  return std::string(buf) + "″";
}

std::string running_text(double snapshot_seconds, double age) {
  return fmt_duration(running_seconds(snapshot_seconds, age));
}

double live_max_wait(const Json& queue, double age) {
  return snap::queue::waiting(queue) > 0 ? snap::queue::max_wait(queue) + age : 0.0;
}

bool can_act(const Json& meta) { return flag(member(meta, "me"), "can_act"); }

const Json* find_extension(const Json& extensions, const std::string& number) {
  for (const auto& e : as_list(extensions))
    if (snap::extension::number(e) == number) return &e;
  return nullptr;
}

void close_extension_window(LiveState& l) {
  l.selected_extension.reset();
  l.pending_hangup.reset();
}
