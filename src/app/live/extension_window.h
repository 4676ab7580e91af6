// The extension window: its title, one row per call with the texts and channels its
// actions use, the enable rules and hover texts of its buttons, and the confirmation of
// a hang-up. Nothing here draws.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/live/live_state.h"
#include "base/json_read.h"

namespace ext_window_text {
inline constexpr std::string_view no_call = "Δεν έχει πλέον ενεργή κλήση.";
inline constexpr std::string_view hangup_button = "✖ Κλείσιμο κλήσης";
inline constexpr std::string_view transfer_label = "Μεταβίβαση του συνομιλητή στο εσωτερικό";
inline constexpr std::string_view transfer_button = "Μεταβίβαση";
inline constexpr std::string_view spy_hint =
    "Η ακρόαση καλεί πρώτα το δικό σας τηλέφωνο· σηκώστε το για να ακούσετε.";
inline constexpr std::string_view confirm_title = "Επιβεβαίωση";
inline constexpr std::string_view confirm_yes = "Ναι, κλείσιμο";
inline constexpr std::string_view confirm_cancel = "Άκυρο";
inline constexpr std::string_view pause_button = "⏸ Παύση";
inline constexpr std::string_view resume_button = "▶ Συνέχεια";
}  // namespace ext_window_text

inline constexpr float kExtensionWindowWidth = 460;
inline constexpr float kTransferFieldWidth = 60;

struct SpyMode {
  std::string_view button;
  std::string_view mode;
  std::string_view hover;
};
inline constexpr std::array<SpyMode, 3> kSpyModes{{
    {"🎧 Ακρόαση", "listen", "Ακούτε χωρίς να σας ακούνε"},
    {"Ψίθυρος", "whisper", "Σας ακούει μόνο το εσωτερικό"},
    {"Συμμετοχή", "barge", "Σας ακούνε και οι δύο"},
}};

// One call of the window.
struct CallRow {
  std::string line;              // "↔ {peer}   {duration}   ({state})"
  PendingHangup hangup;          // what the hang-up button asks to confirm
  std::string transfer_channel;  // "peer_channel", or "channel" when that is empty
};

// "Εσωτερικό {number} {name}".
std::string extension_window_title(const std::string& number, const Json& extension);
// "{peer_num} {peer_name}" trimmed at both ends.
std::string peer_label(const Json& call);
// The rows of every call of the extension, in list order; `number` is the window's.
std::vector<CallRow> call_rows(const Json& extension, const std::string& number, double age);

// "Από το εσωτερικό μου ({}):" with the trimmed own extension, or "ορίστε το πάνω".
std::string spy_row_label(std::string_view my_ext);
// The listen buttons need an own extension (spaces only count as none).
bool spy_enabled(std::string_view my_ext);
// The transfer button needs a target (trimmed).
bool transfer_enabled(std::string_view target);

// "{label};" for the confirmation window.
std::string confirm_question(const PendingHangup& p);

// The selected extension's object in the snapshot, or null; when it is gone the
// selection and any pending hang-up are dropped.
const Json* selected_extension_object(LiveState& l, const Json& snapshot);
