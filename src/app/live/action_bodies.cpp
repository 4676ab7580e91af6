#include "app/live/action_bodies.h"

#include "app/live/snapshot.h"
#include "model/format.h"

LiveCallAction hangup_action(const std::string& channel) { return live_call::HangUp{channel}; }

LiveCallAction spy_action(std::string_view my_ext, const std::string& target, std::string_view mode) {
  return live_call::Spy{trim_unicode(my_ext), target, std::string(mode)};
}

std::string transfer_channel(const Json& call) {
  std::string peer = snap::call::peer_channel(call);
  return peer.empty() ? snap::call::channel(call) : peer;
}

LiveCallAction transfer_action(const std::string& channel, std::string_view target) {
  return live_call::Transfer{channel, trim_unicode(target)};
}

LiveCallAction pause_action(bool paused, const Json& queue, const Json& member) {
  return live_call::Pause{paused, snap::queue::value(queue), snap::member_of::interface_value(member)};
}

namespace {
struct BodyOf {
  Json operator()(const live_call::HangUp& a) const { return Json{{"action", "hangup"}, {"channel", a.channel}}; }
  Json operator()(const live_call::Spy& a) const {
    return Json{{"action", "spy"}, {"me", a.me}, {"target", a.target}, {"mode", a.mode}};
  }
  Json operator()(const live_call::Transfer& a) const {
    return Json{{"action", "transfer"}, {"channel", a.channel}, {"to", a.to}};
  }
  Json operator()(const live_call::Pause& a) const {
    return Json{{"action", a.paused ? "unpause" : "pause"}, {"queue", a.queue}, {"interface", a.member_interface}};
  }
};
}  // namespace

Json live_action_body(const LiveCallAction& a) { return std::visit(BodyOf{}, a); }
