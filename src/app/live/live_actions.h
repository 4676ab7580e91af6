// What the live pages ask for.
#pragma once
#include <variant>

#include "base/json_read.h"

namespace act {
struct SendLiveAction {
  Json body;
};
}  // namespace act

using LiveAction = std::variant<act::SendLiveAction>;
