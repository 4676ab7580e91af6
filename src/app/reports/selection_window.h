// The "Τμήματα" and "Εσωτερικά" windows apart from their drawing: what they list, what
// their buttons do to the selection, and where they open first.
#pragma once
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_read.h"

struct SelectionWindowSpec {
  std::string_view title;     // "Τμήματα" / "Εσωτερικά"
  std::string_view list_key;  // the description's list: "queues" / "agents"
  std::string_view id_key;    // an item's id member: "queue" / "agent"
};
const SelectionWindowSpec& selection_window_spec(bool extensions);

// One checkbox: the item's id, and "{id} - {name}" (the id alone without a name).
struct SelectionItem {
  std::string id;
  std::string text;
};
std::vector<SelectionItem> selection_items(const Json& meta, bool extensions);

// "Όλα": every listed id joins the selection (ids already chosen stay, listed or not).
void select_all_listed(std::set<std::string>& chosen, const Json& meta, bool extensions);
// A box ticked or unticked.
void set_chosen(std::set<std::string>& chosen, const std::string& id, bool on);

// Where a window opens the first time, in the main viewport: the departments at the left,
// the extensions at the right, both below the report toolbar, so that neither hides the
// other nor the save window in the middle.
struct WindowPlace {
  float x = 0, y = 0, w = 320, h = 420;
};
WindowPlace selection_window_place(bool extensions, float vp_x, float vp_y, float vp_w, float vp_h);
