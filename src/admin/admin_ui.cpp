// The heading row of every administration page, and stand-in bodies until the pages
// are built (they show how many records each resource holds).
#include "admin/admin_ui.h"

#include <imgui.h>

#include "api/admin_requests.h"
#include "model/format.h"
#include "ui/style.h"
#include "ui/widgets.h"

void admin_header_ui(App& app) {
  bold_text(page_title(app.page), 20);
  ImGui::SameLine();
  if (button("⟳ Ανανέωση")) {
    std::vector<std::string> names;
    for (auto n : page_admin_resources(app.page)) names.emplace_back(n);
    load_resources(app, names);
  }
}

void admin_pages_ui(App& app) {
  for (auto name : page_admin_resources(app.page)) {
    auto it = app.admin_cache.find(std::string(name));
    std::size_t n = it == app.admin_cache.end() ? 0 : list(it->second, "items").size();
    label(std::string(name) + ": " + fmt_count(static_cast<double>(n)));
  }
}
