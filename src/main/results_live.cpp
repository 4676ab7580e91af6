// Results of live polls and call actions, and the chime for a newly waiting caller.
#include <algorithm>

#include "live/live_poll.h"
#include "main/dispatch.h"
#include "model/format.h"
#include "wallboard/chime.h"

namespace {
// A string as itself, anything else but null as its compact JSON text.
std::string key_part(const Json& v) {
  // Null becomes empty, which lets the caller's number stand in for a missing channel.
  if (v.is_null()) return {};
  if (v.is_string()) return v.get<std::string>();
  return v.dump(-1, ' ', false, Json::error_handler_t::replace);
}
}  // namespace

void apply_live_loaded(App& app, LiveLoaded& m) {
  // Reset for failures too, or the flag would stay set after a failed poll.
  app.live_in_flight = false;
  if (!m.result) {
    show_or_expire(app, m.result.error(), app.live_error);
    return;
  }
  Json& reply = m.result.value();
  std::unordered_set<std::string> keys;
  std::vector<std::string> candidates;
  for (const auto& q : list(reply, "queues")) {
    std::string id = json_text(member(q, "queue"));
    bool hidden = std::find(app.config.wb_hidden.begin(), app.config.wb_hidden.end(), id) != app.config.wb_hidden.end();
    for (const auto& caller : list(q, "callers")) {
      std::string channel = key_part(member(caller, "channel"));
      // Queue "600" with channel "SIP/12" gives "600|SIP/12"; the same caller in two queues has
      // two keys.
      std::string key = id + "|" + (channel.empty() ? key_part(member(caller, "num")) : channel);
      // Callers in hidden queues are remembered but cannot ring the chime. Showing such a queue
      // later therefore does not announce people who were already waiting. The copy is made before
      // key is moved.
      if (!hidden) candidates.push_back(key);
      keys.insert(std::move(key));
    }
  }
  // The first poll only records who is waiting, so there is no chime for them.
  if (!app.waiting_keys) {
    app.waiting_keys = std::move(keys);
  } else {
    const auto& old = *app.waiting_keys;
    // Must be worked out before the next line replaces the set that old refers to.
    bool fresh = std::any_of(candidates.begin(), candidates.end(), [&](const std::string& k) { return !old.count(k); });
    app.waiting_keys = std::move(keys);
    if (fresh && app.config.wb_chime) {
      auto played = play_audio_bytes(build_chime_wav(), "chime");
      if (auto* player = std::get_if<AudioPlayer>(&played)) app.chime_player = std::move(*player);
    }
  }
  // Moved last because the loops above read from the reply.
  app.live = std::move(reply);
  app.live_updated_at = Clock::now();
  app.live_error.clear();
}

void apply_live_action_done(App& app, LiveActionDone& m) {
  if (!m.result) {
    app.live_info.clear();
    app.live_error = api_error_text(m.result.error());
  } else {
    app.live_info = "✓ " + json_text(member(m.result.value(), "detail"));
  }
  // Polls after a failure as well, so the screen shows the actual state of the calls.
  poll_live(app, true);
}
