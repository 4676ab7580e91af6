// What the wizard's window shows, apart from drawing: the titles, the step row's tones,
// the lists of each step, the validation text, the summary and the footer's rules.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/wizard/wizard_state.h"

// "Τύπος", "Περίοδος", "Τμήματα", "Εσωτερικά", "Επιλογές", "Όνομα" (a larger step: the last).
std::string_view wizard_step_title(WizardStep step);
// "Νέα αναφορά – βήμα {} από 6: {}".
std::string wizard_window_title(WizardStep step);
// "{}. {}" of the step's number from 1 and its title.
std::string wizard_step_label(WizardStep step);

// A step before the current one, the current one, a later one.
enum class StepTone : std::uint8_t { Done, Current, Later };
StepTone wizard_step_tone(WizardStep step, WizardStep current);

// One checkbox of steps 2 and 3: the id it adds or removes and the text it shows.
struct WizardCheck {
  std::string id;
  std::string text;
  bool ticked = false;
};
// Every department the server lists, in its order: "{} - {}" of "queue" and "name".
std::vector<WizardCheck> wizard_queue_checks(const WizardState& w, const Json& meta);
// Every extension the server lists: "{} - {}" of "agent" and "name", the id alone without a name.
std::vector<WizardCheck> wizard_agent_checks(const WizardState& w, const Json& meta);
// "Όλα": every listed department is added to the wizard's.
void wizard_add_all_queues(WizardState& w, const Json& meta);
// "{} επιλεγμένα" with the chosen extensions the server lists.
std::string wizard_agents_chosen_text(const WizardState& w, const Json& meta);

// The shift chooser: what it shows closed, and its items ("Όλες οι ώρες" first).
struct WizardShiftItem {
  std::string text;
  std::optional<std::int64_t> id;  // what a click sets; none for "Όλες οι ώρες" or an id that is no integer
  bool selected = false;
};
std::string wizard_shift_preview(const WizardState& w, const Json& meta);
std::vector<WizardShiftItem> wizard_shift_items(const WizardState& w, const Json& meta);
// True when the server lists no shifts (the hint under the chooser).
bool wizard_no_shifts(const Json& meta);
// "Επίπεδο εξυπηρέτησης: απάντηση μέσα σε {}″ – η τιμή των Ρυθμίσεων, ...".
std::string wizard_service_level_text(const WizardState& w);

// The five summary lines of the last step.
std::vector<std::string> wizard_summary_lines(const WizardState& w, const Json& meta);
// The kind is one the server renders as PDF (the e-mail note).
bool wizard_mail_note_shown(const WizardState& w, const Json& meta);

// The current step's validation text; none when it may be left forward.
std::optional<std::string_view> wizard_validation(const WizardState& w, const Json& meta);
