// How administration results are applied: the kinds of write.
#pragma once
#include <string>
#include <string_view>

#include "app/admin/admin_state.h"

enum class AdminWriteKind { Save, Delete, SavedReport, Users, Settings, ScheduleSend, PhonebookTest };

AdminWriteKind admin_write_kind(std::string_view path);
