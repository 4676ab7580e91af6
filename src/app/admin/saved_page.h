// The saved-reports page: the rows of its list, the period labels, the department and
// extension counts, and the deletion it asks to confirm.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/admin/admin_state.h"
#include "base/json_read.h"

inline constexpr std::string_view SAVED_INTRO =
    "Αποθηκευμένα κριτήρια αναφορών. «Άνοιγμα» εφαρμόζει τα κριτήρια· για αλλαγή, ανοίξτε, αλλάξτε τα φίλτρα και "
    "πατήστε «💾 Αποθήκευση» στη γραμμή φίλτρων. Το επίπεδο εξυπηρέτησης όλων των αναφορών και των email είναι "
    "αυτό των Ρυθμίσεων. Οι αναφορές με PDF μπορούν να σταλούν με email (Αποστολές email).";
inline constexpr std::array<std::string_view, 6> SAVED_HEADERS{"Όνομα", "Τύπος", "Περίοδος", "Τμήματα", "Εσωτερικά", ""};
inline constexpr std::string_view SAVED_EMPTY = "Δεν υπάρχουν αποθηκευμένες αναφορές.";

struct SavedRow {
  std::string name;
  std::string kind;
  std::string period;
  std::string queues;
  std::string agents;
  std::optional<std::int64_t> id;  // delete is offered only with one
};

// The label of a period key ("Προσαρμοσμένη" for custom and anything unknown).
std::string_view saved_period_label(std::string_view key);

// "όλα" when the ids are missing, empty, not an array, or cover every id the server
// lists; otherwise how many of them the report uses (selection_count), in plain digits.
std::string saved_ids_count(const Json& ids, const std::set<std::string>& listed);

// One row per item, in reply order; `meta` gives the listed department and extension ids.
std::vector<SavedRow> saved_rows(const Json& items, const Json& meta);

// The question before deleting a definition; none without an integer id.
std::optional<AdminConfirm> saved_delete_confirm(const Json& record);
