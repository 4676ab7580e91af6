// The live page's frame without drawing: the header line, the toolbar's texts and sizes,
// and the ids of its areas.
#pragma once
#include <string>
#include <string_view>

#include "base/json_read.h"

namespace live_page_text {
inline constexpr std::string_view heading = "Ζωντανή εικόνα";
inline constexpr std::string_view search_icon = "🔍";
inline constexpr std::string_view search_hint = "εσωτερικό ή όνομα";
inline constexpr std::string_view only_in_call = "Μόνο σε κλήση / κουδουνίζουν";
inline constexpr std::string_view my_ext = "Το εσωτερικό μου (για ακρόαση):";
inline constexpr std::string_view view_only =
    "Μόνο προβολή – οι ενέργειες σε κλήσεις χρειάζονται δικαίωμα από τον διαχειριστή.";
}  // namespace live_page_text

namespace live_page_geometry {
inline constexpr float heading_size = 20;
inline constexpr float search_w = 180, my_ext_w = 60;
inline constexpr float small_size = 11;
inline constexpr float repaint_seconds = 0.5f;
}  // namespace live_page_geometry

// "{active_calls} ενεργές κλήσεις · κόμβος {node} · ενημέρωση πριν {age}″".
std::string live_header_line(const Json& snapshot, double age);
