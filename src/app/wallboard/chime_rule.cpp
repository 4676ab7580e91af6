#include "app/wallboard/chime_rule.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/call_detail/play_audio.h"
#include "app/wallboard/chime.h"
#include "model/format.h"

namespace {
// A string as itself, anything else but null as its compact JSON text.
std::string key_part(const Json& v) {
  if (v.is_null()) return {};
  if (v.is_string()) return v.get<std::string>();
  return v.dump(-1, ' ', false, Json::error_handler_t::replace);
}
}  // namespace

void apply_chime_rule(WallboardState& wb, const Config& config, const Json& snapshot) {
  std::unordered_set<std::string> keys;
  std::vector<std::string> candidates;
  for (const auto& q : list(snapshot, "queues")) {
    std::string id = json_text(member(q, "queue"));
    bool hidden = std::find(config.wb_hidden.begin(), config.wb_hidden.end(), id) != config.wb_hidden.end();
    for (const auto& caller : list(q, "callers")) {
      std::string channel = key_part(member(caller, "channel"));
      std::string key = id + "|" + (channel.empty() ? key_part(member(caller, "num")) : channel);
      if (!hidden) candidates.push_back(key);
      keys.insert(std::move(key));
    }
  }
  if (!wb.waiting_keys) {
    wb.waiting_keys = std::move(keys);
    return;
  }
  const auto& old = *wb.waiting_keys;
  bool fresh = std::any_of(candidates.begin(), candidates.end(), [&](const std::string& k) { return !old.count(k); });
  wb.waiting_keys = std::move(keys);
  if (fresh && config.wb_chime) start_chime(wb);
}

void start_chime(WallboardState& wb) {
  // The chime before stops and gives its output back before the new one opens its own:
  // some outputs take one sound at a time.
  wb.chime_player.reset();
  auto played = play_audio_bytes(build_chime_wav(), "chime");
  if (auto* player = std::get_if<AudioPlayer>(&played)) wb.chime_player = std::move(*player);
}
