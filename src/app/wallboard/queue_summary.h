// One department reduced to the figures of its wallboard tile, the colour rules of those
// figures, and the geometry of the grid of tiles.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "app/wallboard/wallboard_colors.h"
#include "base/json_read.h"

struct QueueSummary {
  std::string title;
  double waiting = 0;
  double max_wait = 0;  // seconds, the snapshot's age included; 0 while nobody waits
  int members = 0;      // online members
  int available = 0;
  int paused = 0;
  int in_call = 0;
  double ans = 0;
  double un = 0;
  double n = 0;
  double sl = 0;
  double sl_secs = 20;
};

// A member without a state counts as online; "invalid" and "unavailable" do not.
bool member_is_online(const Json& m);
QueueSummary queue_summary_from_json(const Json& q, double age);

// White while nobody waits, red once the longest wait reaches a minute, orange before.
Rgb waiting_color(const QueueSummary& s);
// Orange while any call went unanswered today.
Rgb unanswered_color(double un);
// The longest wait as "m:ss" (or "h:mm:ss").
std::string wait_text(double max_wait);
// "σε αναμονή", with the longest wait while someone waits.
std::string tile_subtitle(const QueueSummary& s);

inline constexpr float TILE_GAP = 12;
struct GridGeometry {
  std::size_t cols = 1;
  float tile_w = 0;  // outer width of every tile
};
// `avail_w` is the width available to the grid; `count` the number of tiles (at least one).
GridGeometry wallboard_grid_geometry(float avail_w, std::size_t count);
// The size factor of a tile's text.
float tile_scale(float tile_w);

// `text` cut at a character boundary with "…" added so that `width` of it fits `max_w`;
// unchanged when it fits already.
std::string ellipsize(std::string_view text, float max_w, const std::function<float(std::string_view)>& width);

inline constexpr std::string_view WALLBOARD_LEGEND =
    "Μεγάλος αριθμός: καλούντες σε αναμονή τώρα (πορτοκαλί από την πρώτη κλήση, κόκκινο μετά από 1 λεπτό). "
    "«Σήμερα»: από τα μεσάνυχτα, χωρίς όσους περιμένουν ακόμη. SLA: απαντήθηκαν μέσα στο όριο / όλες οι κλήσεις.";
