// A report table on screen.
#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "model/view_model.h"

// One table; a header click gives its column, a link click its link.
struct TableEvent {
  std::optional<std::size_t> header;
  std::optional<std::string> link;
};
TableEvent show_table(const Table& table, bool hide_title);

// The demo mode's measuring offset: every call list drawn is scrolled this far (0: left alone).
void set_demo_list_scroll(float y);
