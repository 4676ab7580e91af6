#include "app/live/live.h"

#include "model/format.h"

void poll_live(LiveState& l, const JobContext& ctx, bool force, Instant now) {
  if (l.live_in_flight) return;
  if (!force && now - l.live_polled_at < std::chrono::seconds(2)) return;
  if (!ctx.api) return;
  l.live_in_flight = true;
  l.live_polled_at = now;
  start_live_poll(ctx);
}

void poll_live(LiveState& l, const JobContext& ctx, bool force) { poll_live(l, ctx, force, Clock::now()); }

void send_live_action(LiveState& l, const JobContext& ctx, Json action) {
  if (!ctx.api) return;
  l.live_info = "Εκτέλεση…";
  l.live_error.clear();
  start_live_action(ctx, std::move(action));
}

double live_age_seconds(const LiveState& l, Instant now) {
  if (now <= l.live_updated_at) return 0.0;
  return std::chrono::duration<double>(now - l.live_updated_at).count();
}

bool allowed_to_act(const Json& meta) { return member(member(meta, "me"), "can_act") == Json(true); }

std::optional<Json> find_extension(const Json& extensions, const std::string& id) {
  for (const auto& e : as_list(extensions))
    if (e.is_object() && json_text(member(e, "ext")) == id) return e;
  return std::nullopt;
}

void close_extension_window(LiveState& l) {
  l.selected_extension.reset();
  l.pending_hangup.reset();
}
