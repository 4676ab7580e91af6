/*
 * Supplies the data behind the queue and extension selection windows: the rows read from meta, the
 * edits to the chosen set and the window's position. The `extensions` flag picks the list and id
 * keys through selection_window_spec, so both windows share the same code.
 */
#include "app/reports/selection_window.h"

#include <algorithm>

#include "model/format.h"

namespace {
constexpr SelectionWindowSpec kQueues{"Τμήματα", "queues", "queue"};
constexpr SelectionWindowSpec kAgents{"Εσωτερικά", "agents", "agent"};
constexpr float kMargin = 12.0f;
constexpr float kTop = 150.0f;  // below the heading and the toolbar
}  // namespace

const SelectionWindowSpec& selection_window_spec(bool extensions) { return extensions ? kAgents : kQueues; }

std::vector<SelectionItem> selection_items(const Json& meta, bool extensions) {
  const SelectionWindowSpec& s = selection_window_spec(extensions);
  std::vector<SelectionItem> out;
  for (const Json& it : list(meta, s.list_key)) {
    std::string id = json_text(member(it, s.id_key));
    std::string name = json_text(member(it, "name"));
    std::string text = name.empty() ? id : id + " - " + name;
    out.push_back({std::move(id), std::move(text)});
  }
  return out;
}

void select_all_listed(std::set<std::string>& chosen, const Json& meta, bool extensions) {
  const SelectionWindowSpec& s = selection_window_spec(extensions);
  // Inserts without clearing, so chosen ids that the server no longer lists stay in the set.
  for (const Json& it : list(meta, s.list_key)) chosen.insert(json_text(member(it, s.id_key)));
}

void set_chosen(std::set<std::string>& chosen, const std::string& id, bool on) {
  if (on)
    chosen.insert(id);
  else
    chosen.erase(id);
}

WindowPlace selection_window_place(bool extensions, float vp_x, float vp_y, float vp_w, float vp_h) {
  WindowPlace p;
  p.x = extensions ? vp_x + std::max(kMargin, vp_w - p.w - kMargin) : vp_x + kMargin;
  // The outer max wins in a low viewport: at 400 high, a window of 300 gets offset 88, while one
  // of 500 would get -112 and is held at 12.
  p.y = vp_y + std::max(kMargin, std::min(kTop, vp_h - p.h - kMargin));
  return p;
}
