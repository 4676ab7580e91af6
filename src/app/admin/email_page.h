// The e-mail page's tabs and the questions its writes wait on.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "app/admin/admin_state.h"

struct EmailTabInfo {
  std::uint64_t value;
  std::string_view label;
};
inline constexpr std::array<EmailTabInfo, 3> EMAIL_TABS{
    {{0, "Προγράμματα"}, {1, "Πρότυπα email"}, {2, "Ιστορικό αποστολών"}}};

// A click on a tab, the selected one included: that tab, and any open form closed.
void email_tab_click(AdminState& a, std::uint64_t tab);

// The question waiting for an answer, when it belongs to this session; one of an earlier
// session is dropped.
const AdminConfirm* pending_confirm(AdminState& a, std::uint64_t session);
