// A report page, top to bottom: the heading with the period, the toolbar, the extension
// filter note, the filter or grouping row, the run of the frame, the error line and the
// scroll area with the blocks; then what a click in a table asked for.
#include "gui/reports/report_page_ui.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include "app/reports/report_run.h"
#include "app/reports/toolbar.h"
#include "app/shell/navigation.h"
#include "gui/widgets/style.h"
#include "gui/widgets/table_ui.h"
#include "gui/widgets/widgets.h"
#include "gui/widgets/layout_ui.h"

void report_header_ui(const ReportState& r, Page page) {
  const std::string title = r.report_title.empty() ? std::string(page_title(page)) : r.report_title;
  bold_text(title, 20);
  layout_item("label", "page_title", title);
  ImGui::SameLine();
  // The subtitle sits on the title's baseline.
  ImGui::SetCursorPosY(ImGui::GetCursorPosY() + 4);
  label_styled(period_label(r.criteria), FontFamily::Proportional, 15, &colors::subtitle);
}

void report_filter_bar_ui(ReportState& r, const PageInfo& page, Actions& out) {
  bool changed = false;
  if (page.answered_later) {
    changed |= ImGui::Checkbox("Μόνο όσοι δεν απαντήθηκαν αργότερα", &r.only_not_answered_later);
    layout_item("check", "Μόνο όσοι δεν απαντήθηκαν αργότερα");
    ImGui::SameLine();
  }
  ImGui::AlignTextToFramePadding();
  label("🔍 Αναζήτηση:");
  ImGui::SameLine();
  ImGui::SetNextItemWidth(220);
  changed |= ImGui::InputTextWithHint("##search", "αριθμός, εσωτερικό, όνομα…", &r.search_text);
  layout_item("input", "##search", r.search_text);
  if (!r.search_text.empty()) {
    ImGui::SameLine();
    if (button("✕")) {
      r.search_text.clear();
      changed = true;
    }
  }
  if (changed) out.push_back(act::RebuildView{});
}

void traffic_grouping_ui(ReportState& r, Actions& out) {
  constexpr const char* kNames[] = {"Ανά ώρα", "Ανά ημέρα", "Ανά ημέρα εβδομάδας", "Ανά μήνα"};
  constexpr TrafficGrouping kGroupings[] = {TrafficGrouping::Hour, TrafficGrouping::Day, TrafficGrouping::Weekday,
                                            TrafficGrouping::Month};
  for (int i = 0; i < 4; ++i) {
    if (i) ImGui::SameLine();
    if (ImGui::RadioButton(kNames[i], r.traffic_grouping == kGroupings[i]) && choose_grouping(r, kGroupings[i]))
      out.push_back(act::RebuildView{});
    layout_item("radio", kNames[i]);
  }
}

void report_page_ui(App& app, Actions& out) {
  ReportState& r = app.reports;
  const PageInfo& info = page_info(app.page);
  report_header_ui(r, app.page);
  bool run = false;
  report_toolbar(app, run, out);
  const std::string note = extension_filter_note(r.criteria, app.page, app.session.meta);
  if (!note.empty()) label_wrapped(note, &colors::info);
  if (info.call_list) report_filter_bar_ui(r, info, out);
  if (info.grouping_row) traffic_grouping_ui(r, out);
  honour_run_request(run, out);
  if (!r.report_error.empty()) {
    label_wrapped(r.report_error, &colors::error);
    layout_item("label", "report_error", r.report_error);
  }
  ImGui::Separator();

  const bool not_for_page = !r.loaded_report || r.loaded_report->page != app.page;
  // One area for every page: a page opened anew starts at its top in its first frame.
  if (take_page_opening(r)) ImGui::SetNextWindowScroll(ImVec2(-1.0f, 0.0f));
  ImGui::BeginChild("report_scroll", ImVec2(0, 0), false);
  // The demo's starting offset, held until its screenshot is taken.
  if (app.demo && app.demo->demo_scroll > 0 && !app.demo->demo_shot_taken) ImGui::SetScrollY(app.demo->demo_scroll);
  set_demo_list_scroll(app.demo ? app.demo->demo_list_scroll : 0.0f);
  ReportBodyResult body = show_report(not_for_page, r.report_loading || view_busy(r), r.view ? &*r.view : nullptr);
  ImGui::EndChild();
  if (body.link) out.push_back(act::OpenCallLink{*body.link});
  if (body.header) out.push_back(act::SortTable{body.header->table, body.header->column});
}
