// The report wizard's window: the step row, the current step's contents in a scrolling
// area, the validation text and the footer. What it shows comes from app/wizard.
#include "gui/wizard/wizard_ui.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>

#include "app/wizard/wizard.h"
#include "app/wizard/wizard_steps.h"
#include "gui/widgets/date_picker_ui.h"
#include "gui/widgets/style.h"
#include "gui/widgets/widgets.h"
#include "model/format.h"
#include "model/pages.h"
#include "model/view_model.h"
#include "gui/widgets/layout_ui.h"

namespace {

// A checkbox whose text comes from the server: the box has its own id, the text is drawn
// as text (and ticks the box too).
bool text_checkbox(int index, const std::string& text, bool& on) {
  // The index sets the rows' ids apart, since each box uses the same "##tick". Two rows given the
  // same index under one parent would share an id.
  ImGui::PushID(index);
  bool changed = ImGui::Checkbox("##tick", &on);
  layout_item("check", "##tick", text);
  ImGui::SameLine(0, ImGui::GetStyle().ItemInnerSpacing.x);
  label(text);
  // IsItemClicked asks about the last item drawn, so this test must come right after the text. The
  // box has already flipped `on` by itself when it was the one clicked.
  if (ImGui::IsItemClicked()) {
    on = !on;
    changed = true;
  }
  ImGui::PopID();
  return changed;
}

// The ticks come from `checks`, while clicks change only `chosen`; callers build `checks` anew for
// each frame. Ids in `chosen` that have no row here stay in it untouched.
void check_list(const std::vector<WizardCheck>& checks, std::set<std::string>& chosen) {
  for (std::size_t i = 0; i < checks.size(); ++i) {
    bool on = checks[i].ticked;
    if (!text_checkbox(static_cast<int>(i), checks[i].text, on)) continue;
    if (on)
      chosen.insert(checks[i].id);
    else
      chosen.erase(checks[i].id);
  }
}

bool bold_button(std::string_view text) {
  FontScope f(FontFamily::Bold, 14);
  return button(text);
}

void step_row(WizardStep current) {
  for (std::size_t i = 0; i < WIZARD_STEPS; ++i) {
    if (i) ImGui::SameLine(0, 14);
    StepTone tone = wizard_step_tone(wizard_step_at(i), current);
    const ImVec4& c = tone == StepTone::Done ? colors::subtitle : tone == StepTone::Current ? colors::info : colors::secondary;
    label_styled(wizard_step_label(wizard_step_at(i)), FontFamily::Proportional, 12.5f, &c);
  }
}

void kind_step(WizardState& w) {
  label("Τι αναφορά θέλετε;");
  for (const auto& k : report_kinds()) {
    bool clicked;
    {
      // The inner block ends the bold font before the description is drawn beside the button.
      FontScope f(FontFamily::Bold, 14);
      clicked = ImGui::RadioButton(ui_text(k.title).c_str(), w.type == k.key);
      layout_item("radio", k.title);
    }
    if (clicked) w.type = std::string(k.key);
    ImGui::SameLine();
    label_wrapped(k.description, &colors::subtitle);
  }
}

void period_step(WizardState& w) {
  label_wrapped(
      "Ποια περίοδο; Για αναφορές που στέλνονται με email προτιμήστε σχετική περίοδο (π.χ. «Προηγούμενη εβδομάδα»).");
  // Presets are counted as consecutive numbers from 0, so a new one below PERIOD_COUNT gets its
  // radio button from this loop, with the text period_preset_label gives it.
  for (PeriodPreset p = 0; p < PERIOD_COUNT; ++p) {
    if (ImGui::RadioButton(ui_text(period_preset_label(p)).c_str(), w.period == p)) w.period = p;
    layout_item("radio", period_preset_label(p));
  }
  // The dates are shown for the custom period only. This step leaves w.from and w.to alone under
  // the other presets.
  if (w.period != PERIOD_CUSTOM) return;
  ImGui::AlignTextToFramePadding();
  label("από");
  ImGui::SameLine();
  date_picker("wz_from", w.from);
  ImGui::SameLine();
  label("έως");
  ImGui::SameLine();
  date_picker("wz_to", w.to);
}

void queues_step(WizardState& w, const Json& meta) {
  ImGui::AlignTextToFramePadding();
  label("Ποια τμήματα;");
  ImGui::SameLine();
  if (button("Όλα")) wizard_add_all_queues(w, meta);
  ImGui::SameLine();
  if (button("Κανένα")) w.queues.clear();
  // Built after both buttons, so the ticks show the effect of "Όλα" or "Κανένα" in the same frame.
  check_list(wizard_queue_checks(w, meta), w.queues);
}

void agents_step(WizardState& w, const Json& meta) {
  if (ImGui::RadioButton("Όλες οι κλήσεις των τμημάτων (όλα τα εσωτερικά)", !w.filter_agents)) w.filter_agents = false;
  layout_item("radio", "Όλες οι κλήσεις των τμημάτων (όλα τα εσωτερικά)");
  if (ImGui::RadioButton("Μόνο κλήσεις που απάντησαν ή κουδούνισαν σε συγκεκριμένα εσωτερικά:", w.filter_agents))
    w.filter_agents = true;
  layout_item("radio", "Μόνο κλήσεις που απάντησαν ή κουδούνισαν σε συγκεκριμένα εσωτερικά:");
  // Turning the filter off does not clear w.agents here, so turning it on again in this step
  // brings the earlier picks back.
  if (!w.filter_agents) return;
  if (button("Κανένα")) w.agents.clear();
  ImGui::SameLine();
  label_colored(wizard_agents_chosen_text(w, meta), colors::subtitle);
  check_list(wizard_agent_checks(w, meta), w.agents);
}

// The shift chooser's items.
void wizard_shift_selector(WizardState& w, const Json& meta) {
  // Built once before the loop, so a click that changes w.shift_id halfway down does not alter the
  // selected flags of the rows still to be drawn.
  auto items = wizard_shift_items(w, meta);
  for (std::size_t i = 0; i < items.size(); ++i) {
    ImGui::PushID(static_cast<int>(i));
    // The item's own id; its text, from the server, is drawn over it as text.
    ImVec2 at = ImGui::GetCursorPos();
    std::string shown = ui_text(items[i].text);
    // The wider of the text and the free space: a 100 pixel name in a 240 pixel list gives a row
    // of 240, a 300 pixel name gives 300. The whole row can be clicked, and the highlight covers
    // the whole name.
    float width = std::max(ImGui::CalcTextSize(shown.c_str()).x, ImGui::GetContentRegionAvail().x);
    // A click also closes the chooser, which is what Selectable does in a popup by default.
    if (ImGui::Selectable("##shift", items[i].selected, 0, ImVec2(width, 0))) w.shift_id = items[i].id;
    layout_item("select", items[i].text);
    if (items[i].selected) ImGui::SetItemDefaultFocus();
    // The cursor is now below the row. It goes back to `at` for the text and then returns here, so
    // the next row starts where the Selectable ended and not where the text did.
    ImVec2 after = ImGui::GetCursorPos();
    ImGui::SetCursorPos(at);
    ImGui::TextUnformatted(shown.c_str(), shown.c_str() + shown.size());
    ImGui::SetCursorPos(after);
    ImGui::PopID();
  }
}

void options_step(WizardState& w, const Json& meta) {
  ImGui::AlignTextToFramePadding();
  label("Βάρδια");
  ImGui::SameLine();
  ImGui::SetNextItemWidth(260);
  layout_next_combo("##wz_shift");
  // With CustomPreview, BeginCombo leaves the box empty for BeginComboPreview to fill. That call
  // must follow this combo, and it stands outside the branch because the box also needs its text
  // while the list is closed.
  if (ImGui::BeginCombo("##wz_shift", nullptr, ImGuiComboFlags_CustomPreview)) {
    wizard_shift_selector(w, meta);
    ImGui::EndCombo();
  }
  // The closed chooser's text, drawn as text (a shift's name may hold "##").
  if (ImGui::BeginComboPreview()) {
    // Read after the list, so a shift picked in this frame is already the one shown.
    label(wizard_shift_preview(w, meta));
    ImGui::EndComboPreview();
  }
  if (wizard_no_shifts(meta)) {
    ImGui::SameLine();
    label_colored("Δεν έχουν οριστεί βάρδιες (Ρυθμίσεις → Βάρδιες).", colors::secondary);
  }
  label_wrapped(wizard_service_level_text(w), &colors::subtitle);
}

void name_step(WizardState& w, const Json& meta) {
  ImGui::AlignTextToFramePadding();
  label("Όνομα αναφοράς");
  ImGui::SameLine();
  ImGui::SetNextItemWidth(360);
  // The std::string overload from imgui_stdlib resizes w.name as the user types, so no buffer
  // length has to be chosen here.
  ImGui::InputTextWithHint("##wz_name", "π.χ. Γραμματεία – προηγούμενος μήνας", &w.name);
  layout_item("input", "##wz_name", w.name);
  ImGui::Dummy(ImVec2(0, 6));
  bold_text("Περίληψη", 14);
  for (const auto& line : wizard_summary_lines(w, meta)) label_wrapped(line);
  ImGui::Checkbox("Άνοιγμα της αναφοράς μετά την αποθήκευση", &w.open_after_save);
  layout_item("check", "Άνοιγμα της αναφοράς μετά την αποθήκευση");
  if (wizard_mail_note_shown(w, meta))
    label_wrapped("Μπορεί να σταλεί αυτόματα με email: Ρυθμίσεις → Αποστολές email.", &colors::subtitle);
}

// Draws one step per frame. Back and Next are drawn later in the frame, so these contents belong
// to the same step that the step row has just marked.
void report_wizard_steps(WizardState& w, const Json& meta) {
  switch (w.step) {
    case WizardStep::Kind: kind_step(w); break;
    case WizardStep::Period: period_step(w); break;
    case WizardStep::Queues: queues_step(w, meta); break;
    case WizardStep::Agents: agents_step(w, meta); break;
    case WizardStep::Options: options_step(w, meta); break;
    case WizardStep::Name: name_step(w, meta); break;
  }
}

// The footer row; true when the last step is saved.
bool wizard_footer_ui(WizardState& w, const Json& meta) {
  if (w.step != WizardStep::Kind) {
    if (button("◀ Πίσω")) wizard_back(w);
    ImGui::SameLine();
  }
  // Judged on the step as it now stands.
  bool blocked = wizard_validation(w, meta).has_value();
  bool finish = false;
  // A disabled button never reports a click, so wizard_next and the save are out of reach while
  // there is a validation text. Back is drawn before this and stays usable.
  ImGui::BeginDisabled(blocked);
  // The step is read again after Back: a click that leaves the last step already gets the Next
  // button here, not the save button.
  if (w.step != kLastWizardStep) {
    if (bold_button("Επόμενο ▶")) wizard_next(w, meta);
  } else if (bold_button("Αποθήκευση")) {
    // A click on save counts only if wizard_can_finish agrees; otherwise the function returns
    // false and the wizard stays open.
    finish = wizard_can_finish(w, meta);
  }
  ImGui::EndDisabled();
  return finish;
}

}  // namespace

bool wizard_window_ui(WizardState& w, const Json& meta) {
  step_row(w.step);
  ImGui::Separator();
  const ImGuiStyle& style = ImGui::GetStyle();
  // Room below for the separator, the validation line and the footer.
  float below = style.ItemSpacing.y * 3 + ImGui::GetTextLineHeightWithSpacing() + ImGui::GetFrameHeightWithSpacing();
  // With 470 pixels free and 80 needed below, the step gets 390. The result is held between 60 and
  // 400: a tall window does not stretch the step further, and a very low one still shows some of
  // it while the footer runs past the edge.
  float height = std::clamp(ImGui::GetContentRegionAvail().y - below, 60.0f, 400.0f);
  ImGui::BeginChild("wizard_step", ImVec2(0, height), false);
  report_wizard_steps(w, meta);
  // EndChild must be called whatever BeginChild returned. The footer is drawn after it, outside
  // the scrolling area, so long lists do not carry the buttons away.
  ImGui::EndChild();
  ImGui::Separator();
  // Worked out after the contents, so a change in this frame shows at once.
  if (auto text = wizard_validation(w, meta)) label_colored(*text, colors::error);
  return wizard_footer_ui(w, meta);
}

void wizard_ui(App& app, Actions& out) {
  if (!app.wizard) return;
  // A reference into the optional: app.wizard must not be reset until the window has been drawn.
  WizardState& w = *app.wizard;
  // The title changes with the step; the id after ### keeps it one window.
  std::string title = wizard_window_title(w.step) + "###wizard";
  // Centred over the page on first use; the selection windows open at the page's right.
  const ImGuiViewport* vp = ImGui::GetMainViewport();
  // The left 250 pixels are kept out of the centring. In a work area 1250 wide, the centre is 250
  // + 1000 * 0.5 = 750 from its left edge.
  float nav = 250;
  ImVec2 centre(vp->WorkPos.x + nav + (vp->WorkSize.x - nav) * 0.5f, vp->WorkPos.y + vp->WorkSize.y * 0.5f);
  ImGui::SetNextWindowPos(centre, ImGuiCond_FirstUseEver, ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowSize(ImVec2(620, 520), ImGuiCond_FirstUseEver);
  bool open = true;
  bool finish = false;
  // Begin returns false when the window is collapsed or hidden, and the body is then skipped, but
  // End must still be called. The close button sets `open` to false.
  if (ImGui::Begin(ui_text(title).c_str(), &open, ImGuiWindowFlags_NoCollapse)) finish = wizard_window_ui(w, app.session.meta);
  ImGui::End();
  // Saving is tested first, so it wins over a close in the same frame. It only queues the action
  // and leaves app.wizard in place; closing without saving drops the wizard and its entries.
  if (finish)
    out.push_back(act::FinishWizard{});
  else if (!open)
    app.wizard.reset();
}
