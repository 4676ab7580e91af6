#include "app/live/extensions_grid.h"

#include <cmath>

#include "app/live/live.h"
#include "app/live/snapshot.h"
#include "model/search.h"

ExtensionState extension_state(bool dnd, std::string_view state) {
  if (dnd) return {"Μην ενοχλείτε", live_colors::dnd};
  if (state == "idle") return {"Ελεύθερο", live_colors::available};
  if (state == "busy" || state == "inuse") return {"Σε κλήση", live_colors::in_call};
  if (state == "hold") return {"Σε αναμονή", live_colors::on_hold};
  if (state == "ringing") return {"Κουδουνίζει", live_colors::ringing};
  if (state == "unavailable") return {"Εκτός σύνδεσης", live_colors::offline};
  return {"Άγνωστο", live_colors::offline};
}

std::size_t grid_columns(float available_width) {
  double n = std::floor((static_cast<double>(available_width) + tile_geometry::spacing) / tile_geometry::column_w);
  if (!(n >= 1)) return 1;  // also NaN
  if (n > 100000) return 100000;
  return static_cast<std::size_t>(n);
}

bool in_call_state(std::string_view state) {
  return state == "busy" || state == "hold" || state == "ringing" || state == "inuse";
}

bool extension_passes(const Json& extension, bool only_in_call, std::string_view search_lower) {
  if (only_in_call && !in_call_state(snap::extension::state(extension))) return false;
  if (search_lower.empty()) return true;
  std::string hay = lower_unicode(snap::extension::number(extension) + " " + snap::extension::name(extension));
  return hay.find(search_lower) != std::string::npos;
}

std::string tile_peer(const Json& call) {
  std::string num = snap::call::peer_num(call);
  std::string name = snap::call::peer_name(call);
  std::string peer = (name.empty() || name == num) ? num : num + " " + name;
  return peer.empty() ? "–" : peer;
}

Tile make_tile(const Json& extension, double age) {
  Tile t;
  t.extension = &extension;
  t.number = snap::extension::number(extension);
  t.title = t.number + "  " + snap::extension::name(extension);
  t.state = extension_state(snap::extension::dnd(extension), snap::extension::state(extension));
  const Json& calls = snap::extension::calls(extension);
  t.has_calls = !calls.empty();
  if (t.has_calls) {
    const Json& first = calls.front();
    t.call_peer = tile_peer(first);
    t.call_time = running_text(snap::call::secs(first), age);
    t.call_line = "↔ " + t.call_peer + "  " + t.call_time;
  }
  return t;
}

std::vector<Tile> grid_tiles(const Json& snapshot, bool only_in_call, std::string_view search, double age) {
  std::string needle = lower_unicode(search);
  std::vector<Tile> tiles;
  for (const auto& e : snap::extensions(snapshot))
    if (extension_passes(e, only_in_call, needle)) tiles.push_back(make_tile(e, age));
  return tiles;
}

std::optional<std::string_view> tile_hover(bool has_calls, bool can_act) {
  if (!has_calls) return std::nullopt;
  return can_act ? std::string_view("Κλικ για ενέργειες") : std::string_view("Σε κλήση");
}
