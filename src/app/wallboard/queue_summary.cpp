/*
 * Reduces one department's JSON to the numbers a wallboard tile shows, then gives the colours,
 * texts and sizes drawn from them. queue_summary_from_json does the counting once, and the colour
 * and text rules read only its result. The grid geometry is independent of the figures: it needs
 * just the width and the number of tiles, and the tile width it yields can be passed to
 * tile_scale.
 */
#include "app/wallboard/queue_summary.h"

#include <algorithm>
#include <cmath>

#include "app/live/live.h"
#include "model/format.h"

bool member_is_online(const Json& m) {
  std::string state = json_text(member(m, "state"));
  return state != "invalid" && state != "unavailable";
}

QueueSummary queue_summary_from_json(const Json& q, double age) {
  QueueSummary s;
  std::string id = json_text(member(q, "queue"));
  std::string name = json_text(member(q, "name"));
  s.title = name.empty() ? id : id + " - " + name;
  s.waiting = num(q, "waiting");
  s.max_wait = live_max_wait(q, age);
  for (const auto& m : list(q, "members")) {
    // Offline members are left out of all four counts, even when flagged as paused or in a call.
    if (!member_is_online(m)) continue;
    bool paused = flag(m, "paused"), incall = flag(m, "incall");
    std::string state = json_text(member(m, "state"));
    s.members += 1;
    // Available means idle with neither flag set, while a paused member on a call counts in both
    // of the next two figures. The counts therefore need not add up to `members`.
    if (!paused && !incall && state == "idle") s.available += 1;
    if (paused) s.paused += 1;
    if (incall || state == "busy" || state == "hold" || state == "inuse") s.in_call += 1;
  }
  const Json& today = member(q, "today");
  s.ans = num(today, "ans");
  s.un = num(today, "un");
  s.n = num(today, "n");
  s.sl = num(today, "sl");
  double sl_secs = num(today, "sl_secs");
  // A missing or non-positive limit falls back to 20 seconds.
  s.sl_secs = sl_secs > 0 ? sl_secs : 20;
  return s;
}

Rgb waiting_color(const QueueSummary& s) {
  if (s.waiting == 0) return wb_color::white;
  return s.max_wait >= 60 ? wb_color::red : wb_color::orange;
}

Rgb unanswered_color(double un) { return un > 0 ? wb_color::orange : wb_color::white; }

std::string wait_text(double max_wait) { return fmt_duration(max_wait); }

std::string tile_subtitle(const QueueSummary& s) {
  if (s.waiting > 0) return "σε αναμονή · μέγ. " + wait_text(s.max_wait);
  return "σε αναμονή";
}

// A column is added only if each tile keeps at least 250 plus its gap of 12. An `avail_w` of 816
// leaves 800, so five tiles get floor(812 / 262) = 3 columns of about 258.7; a single tile stops
// at 420.
GridGeometry wallboard_grid_geometry(float avail_w, std::size_t count) {
  GridGeometry g;
  float w = avail_w - 16;
  float fit = std::floor((w + TILE_GAP) / 262.0f);
  std::size_t cols = fit >= 1 ? static_cast<std::size_t>(std::min(fit, 1e6f)) : 0;  // NaN and negatives give 0
  // The upper bound is raised to 1 for a count of 0, since std::clamp needs its low bound not
  // above its high one.
  g.cols = std::clamp<std::size_t>(cols, 1, std::max<std::size_t>(count, 1));
  float n = static_cast<float>(g.cols);
  g.tile_w = std::min((w - (n - 1) * TILE_GAP) / n, 420.0f);
  return g;
}

float tile_scale(float tile_w) { return std::clamp(tile_w / 280.0f, 0.8f, 1.6f); }

std::string ellipsize(std::string_view text, float max_w, const std::function<float(std::string_view)>& width) {
  if (width(text) <= max_w) return std::string(text);
  std::size_t end = text.size();
  while (end > 0) {
    // Step back one whole UTF-8 character.
    do --end;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80);
    std::string cut = std::string(text.substr(0, end)) + "…";
    if (width(cut) <= max_w) return cut;
  }
  // Returned even when it is wider than `max_w` itself.
  return "…";
}
