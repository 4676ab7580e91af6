/*
 * Decides what the wallboard page shows and where its header parts go, without drawing. The hidden
 * list is the one filter: queue_is_visible tests it, and the summaries and the filter text both go
 * through visible_queues, so they agree on what is shown. The header is laid out from the right,
 * with the controls placed first and the texts sharing what is left. Full screen is a flag in
 * WallboardState that counts only together with the current page.
 */
#include "app/wallboard/wallboard_page.h"

#include "app/live/live.h"

#include <algorithm>
#include <cstdio>

#include "model/format.h"

const Json& wallboard_queues(const Json& snapshot) { return list(snapshot, "queues"); }

// Built from the snapshot's own time, so a wrong clock on this machine does not shift the times
// shown for members.
double wallboard_now(const Json& snapshot, double age) { return num(snapshot, "ts") + age; }

bool queue_is_visible(const std::vector<std::string>& hidden, const Json& q) {
  std::string id = json_text(member(q, "queue"));
  return std::find(hidden.begin(), hidden.end(), id) == hidden.end();
}

// The pointers lead into the JSON passed in, which must stay alive and unchanged while they are
// used.
std::vector<const Json*> visible_queues(const Json& queues, const std::vector<std::string>& hidden) {
  std::vector<const Json*> out;
  for (const auto& q : as_list(queues))
    if (queue_is_visible(hidden, q)) out.push_back(&q);
  return out;
}

std::vector<QueueSummary> wallboard_summaries(const Json& queues, const std::vector<std::string>& hidden, double age) {
  std::vector<QueueSummary> out;
  for (const Json* q : visible_queues(queues, hidden)) out.push_back(queue_summary_from_json(*q, age));
  return out;
}

void set_queue_shown(std::vector<std::string>& hidden, const std::string& id, bool shown) {
  if (shown)
    std::erase(hidden, id);
  else
    hidden.push_back(id);
}

std::string wallboard_age_text(double age) { return "σήμερα · ενημέρωση πριν " + age_text(age); }

std::string queue_filter_text(const Json& queues, const std::vector<std::string>& hidden) {
  std::size_t all = as_list(queues).size();
  std::size_t shown = visible_queues(queues, hidden).size();
  // An empty list also reads "όλα", as 0 equals 0.
  std::string placeholder = shown == all ? "όλα" : std::to_string(shown) + " από " + std::to_string(all);
  return "Τμήματα: " + placeholder;
}

std::string queue_choice_text(const Json& q) {
  return json_text(member(q, "queue")) + " - " + json_text(member(q, "name"));
}

std::vector<float> right_to_left(float right, const std::vector<float>& widths, float spacing) {
  std::vector<float> left;
  float edge = right;
  for (float w : widths) {
    // From a right edge of 500, widths 100 and 80 with spacing 8 give left edges 400 and 312.
    left.push_back(edge - w);
    edge -= w + spacing;
  }
  return left;
}

HeaderRow wallboard_header_row(const HeaderRowWidths& in) {
  HeaderRow out;
  out.control_x = right_to_left(in.row, in.controls, in.spacing);
  const float toolbar_left = out.control_x.empty() ? in.row : out.control_x.back();
  // What the texts have in the row: the room before the toolbar, less the spinner and the gaps.
  const float gaps = in.spacing * (in.age > 0 ? 3 : 2);
  const float room = std::max(0.0f, toolbar_left - in.spinner - gaps);
  const float beside_age = room - in.age;
  // A heading shorter than `title_least` needs only its own width. With the toolbar at 412,
  // spacing 8, spinner 16 and age 150, the heading can have 222; with the toolbar at 212 only 22
  // is left, so a least width of 60 sends the age below.
  if (in.age <= 0 || beside_age >= std::min(in.title, in.title_least)) {
    out.title_w = std::min(in.title, std::max(0.0f, beside_age));
    out.age_w = in.age;
    out.age_x = out.title_w + in.spacing;
    out.spinner_x = (in.age > 0 ? out.age_x + out.age_w : out.title_w) + in.spacing;
    return out;
  }
  // The age needs the room the heading would keep: it goes under the heading, from the left.
  out.age_below = true;
  // The age and spinner no longer take room here, so the heading can reach up to one gap before
  // the toolbar.
  out.title_w = std::min(in.title, std::max(0.0f, toolbar_left - in.spacing));
  out.age_x = 0;
  out.age_w = std::min(in.age, std::max(0.0f, in.row - in.spinner - in.spacing));
  out.spinner_x = out.age_w + in.spacing;
  return out;
}

std::string_view fullscreen_button_text(const WallboardState& wb) {
  return wb.fullscreen ? "✕ Έξοδος (Esc)" : "⛶ Πλήρης οθόνη";
}

void toggle_fullscreen(WallboardState& wb) { wb.fullscreen = !wb.fullscreen; }

bool escape_pressed(WallboardState& wb, Page page) {
  // The page is tested too, because the flag can still be set while another page is open; Escape
  // then leaves it alone.
  if (!wb.fullscreen || page != Page::Wallboard) return false;
  wb.fullscreen = false;
  return true;
}

bool wallboard_fills_window(const WallboardState& wb, Page page) { return wb.fullscreen && page == Page::Wallboard; }
