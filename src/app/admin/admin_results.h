// How administration results are applied: the kinds of write and the phone-book test line.
#pragma once
#include <string>
#include <string_view>

#include "app/admin/admin_state.h"

enum class AdminWriteKind { Save, Delete, SavedReport, Users, Settings, ScheduleSend, PhonebookTest };

AdminWriteKind admin_write_kind(std::string_view path);

// The success line of a phone-book test reply; also fills the error banner and the
// settings form's test flags.
std::string phonebook_test_result(AdminState& a, const Json& reply);
