// What the administration pages ask for.
#pragma once
#include <string>
#include <variant>
#include <vector>

#include "app/admin/admin_state.h"
#include "base/json_read.h"

namespace act {
struct ReloadAdmin {};
using AdminWrite = AdminWriteRequest;
// Applies a stored definition to the report pages and runs it.
struct OpenSavedReport {
  Json definition;
};
// Puts a question before a write; the answer posts it or drops it.
struct AskAdminConfirm {
  AdminConfirm confirm;
};
struct AnswerAdminConfirm {
  bool yes = false;
};
// The settings form's «Αποθήκευση» and «Επιλογή εικόνας…».
struct SaveSettings {};
struct PickLogo {};
}  // namespace act

using AdminAction = std::variant<act::ReloadAdmin, act::AdminWrite, act::OpenSavedReport, act::AskAdminConfirm,
                                 act::AnswerAdminConfirm, act::SaveSettings, act::PickLogo>;
