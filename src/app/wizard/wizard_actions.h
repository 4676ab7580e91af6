// What the report wizard asks for.
#pragma once
#include <variant>

namespace act {
struct OpenWizard {};
struct FinishWizard {};
}  // namespace act

using WizardAction = std::variant<act::OpenWizard, act::FinishWizard>;
