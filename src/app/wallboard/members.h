// The wallboard's members panel without the drawing: every member of the shown departments
// once (merged by name), their order, their state, and the texts and colours of the table.
#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/wallboard/wallboard_colors.h"
#include "base/json_read.h"

struct MemberSummary {
  std::string name;  // the key the occurrences are merged by (exact bytes)
  std::string ext_name;
  std::vector<std::string> queues;  // department of every occurrence, in the order met
  std::string state;
  std::string reason;
  double last = 0;        // UNIX seconds
  double last_pause = 0;  // UNIX seconds
  double login_time = 0;  // UNIX seconds
  double ans = 0;
  double rna = 0;
  double talk = 0;  // seconds
  bool paused = false;
  bool in_call = false;
  bool dynamic = false;
};

// "invalid" and "unavailable" are offline; every other state, an empty one too, online.
bool member_offline(const MemberSummary& m);

// One row per distinct name over the members of the given departments, in the order met.
std::vector<MemberSummary> merge_members(const std::vector<const Json*>& queues);
// Online first, then shorter names, then names by byte value.
bool member_order_less(const MemberSummary& a, const MemberSummary& b);
// merge_members, stably sorted by member_order_less.
std::vector<MemberSummary> sorted_members(const std::vector<const Json*>& queues);

struct MemberState {
  std::string_view label;
  Rgb color;
  bool operator==(const MemberState&) const = default;
};
MemberState member_state_badge(const MemberSummary& m);

// How long ago `t` was at `now` (UNIX seconds): "τώρα", minutes, hours or days; empty for
// a time of 0 or less.
std::string format_time_ago(double now, double t);
// `t` in the local time zone as "%d/%m %H:%M" or "%H:%M"; "–" for 0 or less.
std::string format_clock_time(double t, bool with_date);

inline constexpr std::array<std::string_view, 11> MEMBER_HEADERS{
    "Μέλος", "Τμήματα", "Κατάσταση", "Σε κλήση", "Απαντ. σήμερα", "Χωρίς απάντ.",
    "Ομιλία σήμερα", "Τελ. κλήση", "Λόγος παύσης", "Χρόνος παύσης", "Σύνδεση"};
inline constexpr std::size_t MEMBER_STATE_COLUMN = 2;

struct MemberCell {
  std::string text;
  std::optional<Rgb> color;  // none: the default text colour
};
struct MemberRow {
  std::array<MemberCell, 11> cells;
  bool offline = false;
  Rgb dot;  // the state's colour, also on offline rows
};
// The table row of a member at `now` (UNIX seconds).
MemberRow member_row(const MemberSummary& m, double now);

// The state cell: a dot this wide, this gap, then the state's label.
inline constexpr float MEMBER_DOT_SIZE = 10;
inline constexpr float MEMBER_DOT_GAP = 6;
// Each column as wide as its widest text, header included (the state column's texts with the
// dot before them), as `text_width` measures a text: the grid never squeezes a column, and
// the area around it scrolls to the last one.
std::array<float, 11> member_column_widths(const std::vector<MemberRow>& rows,
                                           const std::function<float(std::string_view)>& text_width);

inline constexpr std::string_view MEMBERS_HEADING = "ΜΕΛΗ ΤΜΗΜΑΤΩΝ";
inline constexpr std::string_view MEMBERS_EMPTY = "Τα επιλεγμένα τμήματα δεν έχουν μέλη.";
inline constexpr std::string_view MEMBERS_FOOTNOTE =
    "«Σήμερα»: από το αρχείο τμημάτων (από τα μεσάνυχτα). Χωρίς απάντ.: κλήσεις τμήματος που κουδούνισαν στο "
    "μέλος χωρίς να τις σηκώσει. Σύνδεση: ώρα που μπήκε στο τμήμα (μόνο για όσους συνδέονται με κωδικό· τα "
    "μόνιμα μέλη είναι πάντα μέσα).";
