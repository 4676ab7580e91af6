// The bodies posted to /live/action. Values taken from the snapshot are copied as they
// are: "queue" and "interface" as the JSON values sent (a number stays a number, a
// missing key gives null), channels and extension numbers as text.
#pragma once
#include <string>
#include <string_view>

#include "base/json_read.h"

// {"action":"hangup","channel":…}
Json hangup_body(const std::string& channel);
// {"action":"spy","me":…,"target":…,"mode":…}; `me` is trimmed here.
Json spy_body(std::string_view my_ext, const std::string& target, std::string_view mode);
// The channel a transfer moves: the call's "peer_channel" text, or its "channel" text
// when that is empty.
std::string transfer_channel(const Json& call);
// {"action":"transfer","channel":…,"to":…}; `to` is trimmed here.
Json transfer_body(const std::string& channel, std::string_view target);
// {"action":"pause"|"unpause","queue":…,"interface":…}: "unpause" for a paused member.
Json pause_body(bool paused, const Json& queue, const Json& member);
