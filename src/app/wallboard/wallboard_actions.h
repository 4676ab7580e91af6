// What the wallboard asks for after the frame: writing its choices to the settings file and
// the chime the sound option plays when it is switched on.
#pragma once
#include <variant>

namespace act {
struct SaveWallboardChoices {};
struct PlayChime {};
}  // namespace act

using WallboardAction = std::variant<act::SaveWallboardChoices, act::PlayChime>;
