// What the shell's drawing asks for: navigation.
#pragma once
#include <string>
#include <variant>

#include "model/pages.h"

namespace act {
struct ToggleNavGroup {
  std::string title;
};
struct ChangePage {
  Page page;
};
}  // namespace act

using ShellAction = std::variant<act::ToggleNavGroup, act::ChangePage>;
