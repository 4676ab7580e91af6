// The wallboard page without the drawing: which departments it shows, the edits of the
// hidden list, the header's texts, the toolbar's placement and the full-screen mode.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "app/wallboard/queue_summary.h"
#include "app/wallboard/wallboard_state.h"
#include "base/clock.h"
#include "base/json_read.h"
#include "model/pages.h"

// The snapshot's departments: its "queues" array, or an empty one.
const Json& wallboard_queues(const Json& snapshot);
// The wallboard's clock for the members panel: the snapshot's "ts" plus its age.
double wallboard_now(const Json& snapshot, double age);

// Shown unless the display text of its "queue" equals an entry of `hidden` byte for byte.
bool queue_is_visible(const std::vector<std::string>& hidden, const Json& q);
// The shown departments, in the snapshot's order.
std::vector<const Json*> visible_queues(const Json& queues, const std::vector<std::string>& hidden);
std::vector<QueueSummary> wallboard_summaries(const Json& queues, const std::vector<std::string>& hidden, double age);

// Checking a department shows it (every copy of its id leaves the list); unchecking hides it
// (its id is appended). Entries of departments no longer listed stay.
void set_queue_shown(std::vector<std::string>& hidden, const std::string& id, bool shown);

// "σήμερα · ενημέρωση πριν 3″".
std::string wallboard_age_text(double age);
// The closed drop-down: "Τμήματα: όλα" or "Τμήματα: 2 από 3".
std::string queue_filter_text(const Json& queues, const std::vector<std::string>& hidden);
// A department's entry in the drop-down: "{queue} - {name}", the dash kept without a name.
std::string queue_choice_text(const Json& q);

inline constexpr std::string_view WALLBOARD_TITLE = "Πίνακας τμημάτων";
inline constexpr std::string_view WALLBOARD_EMPTY = "Κανένα τμήμα για προβολή.";
inline constexpr std::string_view CHIME_OPTION = "🔔 Ήχος";
inline constexpr std::string_view CHIME_HINT =
    "Ήχος σε κάθε νέα κλήση που μπαίνει σε αναμονή στα τμήματα που εμφανίζονται";
inline constexpr std::string_view DETAIL_OPTION = "Αναλυτικά";
inline constexpr std::string_view MEMBERS_OPTION = "Μέλη";
inline constexpr float QUEUE_FILTER_WIDTH = 170;

// The header's controls are added from the right edge leftwards: `widths` in that order
// (the first is rightmost), `spacing` between neighbours. Gives each control's left edge.
std::vector<float> right_to_left(float right, const std::vector<float>& widths, float spacing);

// The header row at its width, in the row's own coordinates (0 its left edge, `row` its
// right one): the toolbar whole at the right end, then from the left the heading, the age
// text and the place of the poll's spinner (kept while none turns, so the texts do not
// change at every poll). The age is never cut: where both texts do not fit before the
// toolbar the heading gives way, cut with "…"; where the age would leave the heading less
// than `title_least`, the age and the spinner go on a line of their own under the heading,
// which keeps the row up to the toolbar. A control is never cut or moved out of the row.
struct HeaderRowWidths {
  float row = 0;
  float spacing = 0;            // between neighbours
  float title = 0;              // the heading's whole width
  float title_least = 0;        // the least of the heading shown beside the age (its first word and "…")
  float age = 0;                // the age text's whole width; 0: not shown
  float spinner = 0;
  std::vector<float> controls;  // as added: the first rightmost
};
struct HeaderRow {
  float title_w = 0, age_x = 0, age_w = 0;  // a width below the whole one: cut with "…"
  bool age_below = false;                   // the age and the spinner on the line under the row
  float spinner_x = 0;
  std::vector<float> control_x;  // each control's left edge, in the order of `controls`
};
HeaderRow wallboard_header_row(const HeaderRowWidths& in);

// Full screen. The window follows `wallboard_fills_window` at the end of every frame, so each
// change of the mode is exactly one window command.
std::string_view fullscreen_button_text(const WallboardState& wb);
// The toolbar's button: on becomes off and off on.
void toggle_fullscreen(WallboardState& wb);
// Escape leaves full screen, but only on the wallboard while it is full screen; true when
// it did.
bool escape_pressed(WallboardState& wb, Page page);
// While true the main screen is the wallboard alone: no top bar, navigation or windows.
bool wallboard_fills_window(const WallboardState& wb, Page page);
