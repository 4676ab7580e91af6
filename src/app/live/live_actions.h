// What the live pages ask for after the frame.
#pragma once
#include <variant>

#include "app/live/action_bodies.h"

namespace act {
// Posts a call action to /live/action.
struct SendLiveAction {
  LiveCallAction action;
};
// The own extension changed in the toolbar: the settings file is written again.
struct SaveOwnExtension {};
}  // namespace act

using LiveAction = std::variant<act::SendLiveAction, act::SaveOwnExtension>;
