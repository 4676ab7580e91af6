// The call actions a live page asks for, typed until the request is made, and the bodies
// posted to /live/action. Values taken from the snapshot are copied as they are: "queue"
// and "interface" as the JSON values sent (a number stays a number, a missing key gives
// null), channels and extension numbers as text.
#pragma once
#include <string>
#include <string_view>
#include <variant>

#include "base/json_read.h"

namespace live_call {
struct HangUp {
  std::string channel;
};
struct Spy {
  std::string me;  // trimmed
  std::string target;
  std::string mode;  // "listen", "whisper" or "barge"
};
struct Transfer {
  std::string channel;
  std::string to;  // trimmed
};
struct Pause {
  bool paused = false;  // the member's state now: a paused member is resumed
  Json queue;
  Json member_interface;  // not "interface": windows.h defines that word
};
}  // namespace live_call

using LiveCallAction = std::variant<live_call::HangUp, live_call::Spy, live_call::Transfer, live_call::Pause>;

LiveCallAction hangup_action(const std::string& channel);
// `me` is trimmed here.
LiveCallAction spy_action(std::string_view my_ext, const std::string& target, std::string_view mode);
// The channel a transfer moves: the call's "peer_channel" text, or its "channel" text
// when that is empty.
std::string transfer_channel(const Json& call);
// `to` is trimmed here.
LiveCallAction transfer_action(const std::string& channel, std::string_view target);
LiveCallAction pause_action(bool paused, const Json& queue, const Json& member);

// The body posted for an action: {"action":"hangup","channel":…},
// {"action":"spy","me":…,"target":…,"mode":…}, {"action":"transfer","channel":…,"to":…},
// {"action":"pause"|"unpause","queue":…,"interface":…} ("unpause" for a paused member).
Json live_action_body(const LiveCallAction& a);
