#include "app/wallboard/wallboard_page.h"

#include "app/live/live.h"

#include <algorithm>
#include <cstdio>

#include "model/format.h"

const Json& wallboard_queues(const Json& snapshot) { return list(snapshot, "queues"); }

double wallboard_now(const Json& snapshot, double age) { return num(snapshot, "ts") + age; }

bool queue_is_visible(const std::vector<std::string>& hidden, const Json& q) {
  std::string id = json_text(member(q, "queue"));
  return std::find(hidden.begin(), hidden.end(), id) == hidden.end();
}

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
    left.push_back(edge - w);
    edge -= w + spacing;
  }
  return left;
}

std::string_view fullscreen_button_text(const WallboardState& wb) {
  return wb.fullscreen ? "✕ Έξοδος (Esc)" : "⛶ Πλήρης οθόνη";
}

void toggle_fullscreen(WallboardState& wb) { wb.fullscreen = !wb.fullscreen; }

bool escape_pressed(WallboardState& wb, Page page) {
  if (!wb.fullscreen || page != Page::Wallboard) return false;
  wb.fullscreen = false;
  return true;
}

bool wallboard_fills_window(const WallboardState& wb, Page page) { return wb.fullscreen && page == Page::Wallboard; }
