// Results of live polls and call actions, and the chime for a newly waiting caller.
#include <algorithm>

#include "app/live/live.h"
#include "app/dispatch.h"
#include "model/format.h"
#include "app/wallboard/chime.h"

namespace {
// A string as itself, anything else but null as its compact JSON text.
std::string key_part(const Json& v) {
  if (v.is_null()) return {};
  if (v.is_string()) return v.get<std::string>();
  return v.dump(-1, ' ', false, Json::error_handler_t::replace);
}
}  // namespace

void apply_live_loaded(App& app, LiveLoaded& m) {
  LiveState& l = app.live;
  WallboardState& wb = app.wallboard;
  if (!m.result) {
    show_or_expire(app, m.result.error(), l.live_error);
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
      std::string key = id + "|" + (channel.empty() ? key_part(member(caller, "num")) : channel);
      if (!hidden) candidates.push_back(key);
      keys.insert(std::move(key));
    }
  }
  if (!wb.waiting_keys) {
    wb.waiting_keys = std::move(keys);
  } else {
    const auto& old = *wb.waiting_keys;
    bool fresh = std::any_of(candidates.begin(), candidates.end(), [&](const std::string& k) { return !old.count(k); });
    wb.waiting_keys = std::move(keys);
    if (fresh && app.config.wb_chime) {
      auto played = play_audio_bytes(build_chime_wav(), "chime");
      if (auto* player = std::get_if<AudioPlayer>(&played)) wb.chime_player = std::move(*player);
    }
  }
  l.live = std::move(reply);
  l.live_updated_at = Clock::now();
  l.live_error.clear();
}

void apply_live_action_done(App& app, LiveActionDone& m) {
  LiveState& l = app.live;
  if (!m.result) {
    l.live_info.clear();
    l.live_error = api_error_text(m.result.error());
  } else {
    l.live_info = "✓ " + json_text(member(m.result.value(), "detail"));
  }
  poll_live(l, job_context(app), true);
}
