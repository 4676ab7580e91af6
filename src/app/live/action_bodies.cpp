#include "app/live/action_bodies.h"

#include "app/live/snapshot.h"
#include "model/format.h"

Json hangup_body(const std::string& channel) { return Json{{"action", "hangup"}, {"channel", channel}}; }

Json spy_body(std::string_view my_ext, const std::string& target, std::string_view mode) {
  return Json{{"action", "spy"}, {"me", trim_unicode(my_ext)}, {"target", target}, {"mode", std::string(mode)}};
}

std::string transfer_channel(const Json& call) {
  std::string peer = snap::call::peer_channel(call);
  return peer.empty() ? snap::call::channel(call) : peer;
}

Json transfer_body(const std::string& channel, std::string_view target) {
  return Json{{"action", "transfer"}, {"channel", channel}, {"to", trim_unicode(target)}};
}

Json pause_body(bool paused, const Json& queue, const Json& member) {
  return Json{{"action", paused ? "unpause" : "pause"},
              {"queue", snap::queue::value(queue)},
              {"interface", snap::member_of::interface_value(member)}};
}
