/*
 * Returns a copy of the first object in the list whose "ext" text equals `id`.
 */
#include "live/live_page_ui.h"

#include "model/format.h"

std::optional<Json> find_extension(const Json& extensions, const std::string& id) {
  for (const auto& e : as_list(extensions))
    if (e.is_object() && json_text(member(e, "ext")) == id) return e;
  return std::nullopt;
}
