/*
 * Derives what the wizard's window shows from the wizard's choices and the server's metadata, and
 * decides whether the current step may be left forward. Nothing is cached: the functions read the
 * metadata's lists again on every call, so ticks, counts and texts follow a change in either.
 * Validation and the agent count pass the chosen ids through the same selection helper with the
 * listed ids, so they judge a choice alike. Only wizard_add_all_queues changes the wizard; the
 * rest just read it.
 */
#include "app/wizard/wizard_steps.h"

#include <array>

#include "app/reports/saved_reports.h"
#include "app/reports/selection.h"
#include "model/collectors.h"
#include "model/format.h"
#include "model/pages.h"
#include "model/view_model.h"

namespace {
constexpr std::array<std::string_view, WIZARD_STEPS> kTitles{"Τύπος",     "Περίοδος", "Τμήματα",
                                                             "Εσωτερικά", "Επιλογές", "Όνομα"};

std::string joined(const Json& ids) {
  std::string out;
  for (const auto& id : ids) {
    if (!out.empty()) out += ", ";
    out += json_text(id);
  }
  return out;
}

std::set<std::string> listed_queues(const Json& meta) { return collect_queue_ids(list(meta, "queues")); }
std::set<std::string> listed_agents(const Json& meta) { return collect_agent_ids(list(meta, "agents")); }
}  // namespace

std::string_view wizard_step_title(WizardStep step) { return kTitles[wizard_step_index(step)]; }

std::string wizard_window_title(WizardStep step) {
  return "Νέα αναφορά – βήμα " + std::to_string(wizard_step_index(step) + 1) + " από " + std::to_string(WIZARD_STEPS) +
         ": " + std::string(wizard_step_title(step));
}

std::string wizard_step_label(WizardStep step) {
  return std::to_string(wizard_step_index(step) + 1) + ". " + std::string(wizard_step_title(step));
}

// Compares the enumerators themselves, so their numeric order must stay the order of the steps.
// With Agents (3) current, Queues (2) is Done and Options (4) is Later.
StepTone wizard_step_tone(WizardStep step, WizardStep current) {
  return step < current ? StepTone::Done : step == current ? StepTone::Current : StepTone::Later;
}

std::vector<WizardCheck> wizard_queue_checks(const WizardState& w, const Json& meta) {
  std::vector<WizardCheck> out;
  for (const auto& q : list(meta, "queues")) {
    WizardCheck c;
    c.id = json_text(member(q, "queue"));
    c.text = c.id + " - " + json_text(member(q, "name"));
    c.ticked = w.queues.count(c.id) > 0;
    out.push_back(std::move(c));
  }
  return out;
}

std::vector<WizardCheck> wizard_agent_checks(const WizardState& w, const Json& meta) {
  std::vector<WizardCheck> out;
  for (const auto& a : list(meta, "agents")) {
    WizardCheck c;
    c.id = json_text(member(a, "agent"));
    std::string name = json_text(member(a, "name"));
    c.text = name.empty() ? c.id : c.id + " - " + name;
    c.ticked = w.agents.count(c.id) > 0;
    out.push_back(std::move(c));
  }
  return out;
}

// Inserts without clearing first, so ids already chosen stay, and an id chosen twice is still held
// once.
void wizard_add_all_queues(WizardState& w, const Json& meta) {
  for (const auto& id : listed_queues(meta)) w.queues.insert(id);
}

std::string wizard_agents_chosen_text(const WizardState& w, const Json& meta) {
  return std::to_string(selection_count(w.agents, listed_agents(meta))) + " επιλεγμένα";
}

// The all-hours text serves both when no shift is chosen and when the chosen id is not among the
// listed shifts.
std::string wizard_shift_preview(const WizardState& w, const Json& meta) {
  if (w.shift_id)
    for (const auto& s : list(meta, "shifts"))
      if (exact_int(member(s, "id")) == w.shift_id) return json_text(member(s, "name"));
  return "Όλες οι ώρες";
}

std::vector<WizardShiftItem> wizard_shift_items(const WizardState& w, const Json& meta) {
  std::vector<WizardShiftItem> out;
  out.push_back(WizardShiftItem{"Όλες οι ώρες", std::nullopt, !w.shift_id});
  for (const auto& s : list(meta, "shifts")) {
    WizardShiftItem item;
    item.text = json_text(member(s, "name")) + " (" + json_text(member(s, "start_time")) + "–" +
                json_text(member(s, "end_time")) + ")";
    item.id = exact_int(member(s, "id"));
    // Two empty optionals compare equal, so without the first test a shift whose id is no integer
    // would show as selected while no shift is chosen.
    item.selected = w.shift_id && item.id == w.shift_id;
    out.push_back(std::move(item));
  }
  return out;
}

bool wizard_no_shifts(const Json& meta) { return list(meta, "shifts").empty(); }

std::string wizard_service_level_text(const WizardState& w) {
  return "Επίπεδο εξυπηρέτησης: απάντηση μέσα σε " + std::to_string(w.sl) +
         "″ – η τιμή των Ρυθμίσεων, ισχύει για όλες τις αναφορές.";
}

std::vector<std::string> wizard_summary_lines(const WizardState& w, const Json& meta) {
  std::string kind;
  // A type that matches no report kind leaves the text empty, and the line then shows only its
  // label.
  for (const auto& k : report_kinds())
    if (k.key == w.type) kind = std::string(k.title);
  std::set<std::string> queues_listed = listed_queues(meta);
  // What the definition will carry, so the summary never differs from the stored body.
  std::string queues =
      selection_is_all(w.queues, queues_listed) ? std::string("όλα") : joined(selection_ids(w.queues, queues_listed));
  // An empty list here means no restriction to particular agents, so it reads as all of them
  // rather than as none.
  Json agent_ids = wizard_agents_param(w, meta);
  std::string agents = agent_ids.empty() ? std::string("όλα") : joined(agent_ids);
  return {
      "Τύπος: " + kind,
      "Περίοδος: " + std::string(period_preset_label(w.period)),
      "Τμήματα: " + queues,
      "Εσωτερικά: " + agents,
      "Επίπεδο εξυπηρέτησης: ≤ " + std::to_string(w.sl) + "″",
  };
}

// An array sent by the server decides alone, even an empty one, which hides the note for every
// kind. The built-in kinds count only when there is no such array.
bool wizard_mail_note_shown(const WizardState& w, const Json& meta) {
  const Json& types = member(meta, "pdf_types");
  if (types.is_array()) {
    for (const auto& t : types)
      if (t.is_string() && t.get_ref<const std::string&>() == w.type) return true;
    return false;
  }
  for (auto k : DEFAULT_PDF_KINDS)
    if (k == w.type) return true;
  return false;
}

// Kind, Period and Options have no rule, so they never hold the user back. The returned views
// point at string literals and stay valid after the call.
std::optional<std::string_view> wizard_validation(const WizardState& w, const Json& meta) {
  // Counted against what the server lists: an id it no longer lists cannot be the only choice.
  if (w.step == WizardStep::Queues && selection_count(w.queues, listed_queues(meta)) == 0) return "Επιλέξτε τουλάχιστον ένα τμήμα.";
  // With the filter off an empty choice is allowed.
  if (w.step == WizardStep::Agents && w.filter_agents && selection_count(w.agents, listed_agents(meta)) == 0)
    return "Επιλέξτε τουλάχιστον ένα εσωτερικό.";
  // The name is trimmed before the test, so one made of spaces alone is refused.
  if (w.step == WizardStep::Name && trim_unicode(w.name).empty()) return "Δώστε όνομα.";
  return std::nullopt;
}
