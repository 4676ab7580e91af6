// What the administration pages ask for.
#pragma once
#include <string>
#include <variant>
#include <vector>

#include "base/json_read.h"

namespace act {
struct ReloadAdmin {};
struct AdminWrite {
  std::string path;
  Json body;
  std::vector<std::string> reload;
};
// The settings form's «Αποθήκευση» and «Επιλογή εικόνας…».
struct SaveSettings {};
struct PickLogo {};
}  // namespace act

using AdminAction = std::variant<act::ReloadAdmin, act::AdminWrite, act::SaveSettings, act::PickLogo>;
