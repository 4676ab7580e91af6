// The report toolbar: one row that wraps, its seventeen places left to right (period,
// custom dates, ring group, departments, extensions, shift, wizard, saved definitions,
// "Εμφάνιση" with its spinner, separator, save, Excel, Outlook with its spinner, PDF with
// its spinner). What each shows and does is in app/reports/toolbar.h.
#include <imgui.h>

#include "app/reports/report_run.h"
#include "app/reports/toolbar.h"
#include "gui/reports/report_page_ui.h"
#include "gui/widgets/date_picker_ui.h"
#include "gui/widgets/style.h"
#include "gui/widgets/widgets.h"
#include "model/calendar.h"

namespace {
constexpr float kSpinnerWidth = 20.0f;  // the default spinner and its margins

// The items of a chooser; returns the clicked one's position.
std::optional<std::size_t> choice_list(const std::vector<Choice>& items) {
  std::optional<std::size_t> clicked;
  for (std::size_t i = 0; i < items.size(); ++i) {
    ImGui::PushID(static_cast<int>(i));
    if (selectable_text(items[i].text, items[i].selected)) clicked = i;
    if (items[i].selected) ImGui::SetItemDefaultFocus();
    ImGui::PopID();
  }
  return clicked;
}

void text_item(WrapRow& row, std::string_view text) {
  row.next(ImGui::CalcTextSize(std::string(text).c_str()).x);
  ImGui::AlignTextToFramePadding();
  label(text);
}

bool plain_button(WrapRow& row, std::string_view text, std::string_view hover = {}) {
  row.next(button_width(text));
  bool clicked = button(text);
  if (!hover.empty()) tooltip(hover);
  return clicked;
}

void spinner_item(WrapRow& row) {
  row.next(kSpinnerWidth);
  spinner();
}
}  // namespace

void outlook_menu_button(App& app, bool enabled, Actions& out) {
  ImGui::BeginDisabled(!enabled);
  if (button(tb::kOutlook)) ImGui::OpenPopup("outlook_menu");
  ImGui::EndDisabled();
  ImGui::SetNextWindowPos(ImVec2(ImGui::GetItemRectMin().x, ImGui::GetItemRectMax().y), ImGuiCond_Appearing);
  if (!ImGui::BeginPopup("outlook_menu")) return;
  label_colored(tb::kOutlookLabel, colors::subtitle);
  const bool pdf = pdf_available(app.page, app.session.meta);
  auto entry = [&](const char* text, bool with_pdf, bool with_excel) {
    if (button(text)) {
      out.push_back(act::MailReport{with_pdf, with_excel});
      ImGui::CloseCurrentPopup();
    }
  };
  if (pdf) entry("PDF", true, false);
  entry("Excel", false, true);
  if (pdf) entry("PDF + Excel", true, true);
  ImGui::EndPopup();
}

void report_toolbar(App& app, bool& run, Actions& out) {
  ReportState& r = app.reports;
  ReportCriteria& c = r.criteria;
  const Json& meta = app.session.meta;
  const ToolbarFlags f = toolbar_flags(r, app.page, meta, app.mail.mail_busy);
  // A choice takes effect at once, so what it shows (the custom dates) is there this frame.
  auto fire = [&](ToolbarEvent e) { run |= apply_toolbar_events(r, meta, {std::move(e)}, out); };
  WrapRow row;

  // 1. The period.
  row.next(tb::kPeriodWidth);
  if (combo_begin("##period", tb::kPeriodWidth, period_preset_label(c.period))) {
    if (auto i = choice_list(period_choices(c))) fire(tb::ChoosePeriod{static_cast<PeriodPreset>(*i)});
    combo_end();
  }
  // 2. The custom dates.
  if (c.period == PERIOD_CUSTOM) {
    text_item(row, tb::kFrom);
    row.next(button_width(picker_text(c.from)));
    date_picker("from", c.from);
    text_item(row, tb::kTo);
    row.next(button_width(picker_text(c.to)));
    date_picker("to", c.to);
  }
  // 3. The ring group.
  if (f.ring_group) {
    row.next(tb::kRingGroupWidth);
    if (combo_begin("##rgroup", tb::kRingGroupWidth, ring_group_preview(c, meta))) {
      if (auto i = choice_list(ring_group_choices(c, meta))) fire(tb::ChooseRingGroup{*i});
      combo_end();
    }
  }
  // 4, 5. Departments and extensions.
  if (f.queues && plain_button(row, queues_button_text(c, meta), tb::kQueuesHover))
    r.queue_picker_open = !r.queue_picker_open;
  if (f.agents && plain_button(row, agents_button_text(c, meta), tb::kAgentsHover))
    r.agent_picker_open = !r.agent_picker_open;
  // 6. The shift.
  if (f.shift) {
    row.next(tb::kShiftWidth);
    if (combo_begin("##shift", tb::kShiftWidth, shift_preview(c, meta))) {
      if (auto i = choice_list(shift_choices(c, meta))) fire(tb::ChooseShift{*i});
      combo_end();
    }
  }
  // 7. The wizard.
  if (plain_button(row, tb::kNewReport, tb::kNewReportHover)) out.push_back(act::OpenWizard{});
  // 8. Saved definitions.
  if (f.saved) {
    row.next(tb::kSavedWidth);
    if (combo_begin("##saved", tb::kSavedWidth, tb::kSavedPreview)) {
      if (auto i = choice_list(saved_report_choices(meta))) fire(tb::ChooseSaved{*i});
      combo_end();
    }
  }
  // 9, 10. "Εμφάνιση" and the spinner while a report loads.
  {
    FontScope bold(FontFamily::Bold, 14);
    row.next(button_width(tb::kShow));
    ImGui::PushStyleColor(ImGuiCol_Button, to_vec4(palette::toolbar_button));
    ImGui::BeginDisabled(!f.show_enabled);
    if (button(tb::kShow)) fire(tb::ClickShow{});
    ImGui::EndDisabled();
    ImGui::PopStyleColor();
  }
  if (f.loading_spinner) spinner_item(row);
  // 11. The separator.
  row.next(ImGui::GetStyle().ItemSpacing.x + 1);
  vertical_separator();
  // 12. Save the criteria.
  if (plain_button(row, tb::kSave, tb::kSaveHover)) fire(tb::ClickSave{app.page});
  // 13. Excel.
  ImGui::BeginDisabled(!f.excel_enabled);
  if (plain_button(row, tb::kExcel)) out.push_back(act::ExportExcel{});
  ImGui::EndDisabled();
  // 14, 15. Outlook and its spinner while a mail is prepared.
  row.next(button_width(tb::kOutlook));
  outlook_menu_button(app, f.outlook_enabled, out);
  if (f.mail_spinner) spinner_item(row);
  // 16, 17. The PDF and its spinner while it loads.
  if (f.pdf_shown) {
    ImGui::BeginDisabled(!f.pdf_enabled);
    if (plain_button(row, tb::kPdf)) out.push_back(act::DownloadPdf{});
    ImGui::EndDisabled();
  }
  if (f.pdf_spinner) spinner_item(row);
}
