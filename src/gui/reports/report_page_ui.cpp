// The report page pieces: heading, toolbar, filter rows, the block list with KPI cards,
// charts and tables, the save window's body and the department / extension windows.
#include "gui/reports/report_page_ui.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>

#include "model/collectors.h"
#include "model/format.h"
#include "app/reports/report_run.h"
#include "app/shell/navigation.h"
#include "gui/widgets/chart_ui.h"
#include "gui/widgets/style.h"
#include "gui/widgets/widgets.h"

namespace {

void draw_kpi_cards(const std::vector<KpiCard>& cards) {
  float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
  const float card_w = 148 + 24;
  for (std::size_t i = 0; i < cards.size(); ++i) {
    if (i > 0) {
      ImGui::SameLine();
      if (ImGui::GetCursorScreenPos().x + card_w > right) ImGui::NewLine();
    }
    ImVec2 p = ImGui::GetCursorScreenPos();
    ImGui::SetCursorScreenPos(ImVec2(p.x + 12, p.y + 8));
    {
      Card frame(0, 6, rgb32(252, 252, 251), rgb32(225, 224, 217));
      ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(8, 2));
      label_styled(cards[i].label, FontFamily::Proportional, 12, &colors::subtitle);
      bold_text(cards[i].value, 24);
      label_styled(cards[i].sub.empty() ? " " : cards[i].sub, FontFamily::Proportional, 11.5f, &colors::secondary);
      ImGui::PopStyleVar();
      ImGui::Dummy(ImVec2(148, 0));
    }
    // The frame's margins: 12 beside the content, 8 above and below.
    ImVec2 end = ImGui::GetItemRectMax();
    ImGui::SetCursorScreenPos(ImVec2(p.x, p.y));
    ImGui::Dummy(ImVec2(end.x - p.x + 12, end.y - p.y + 8));
  }
}

}  // namespace

void report_header_ui(const ReportState& r, Page page) {
  std::string title = r.report_title.empty() ? std::string(page_title(page)) : r.report_title;
  bold_text(title, 20);
  ImGui::SameLine();
  ImGui::SetCursorPosY(ImGui::GetCursorPosY() + 5);
  label_colored(period_label(r.criteria), colors::subtitle);
}

void report_view_closure(App& app, bool& run, Actions& out) {
  ReportState& r = app.reports;
  ImGui::BeginDisabled(r.report_loading);
  if (button("Εμφάνιση")) run = true;
  ImGui::EndDisabled();
  ImGui::SameLine();
  if (button("Τμήματα")) r.queue_picker_open = true;
  ImGui::SameLine();
  if (button("Εσωτερικά")) r.agent_picker_open = true;
  ImGui::SameLine();
  if (button("💾 Αποθήκευση")) {
    r.save_dialog_open = true;
    r.save_name = r.report_title;
    r.save_as_new = !r.applied_saved_id.has_value();
  }
  ImGui::SameLine();
  if (button("+ Νέα αναφορά")) out.push_back(act::OpenWizard{});
}

void report_filter_bar_ui(ReportState& r, const PageInfo& page, Actions& out) {
  bool changed = false;
  if (page.answered_later) {
    changed |= ImGui::Checkbox("Μόνο όσοι δεν απαντήθηκαν αργότερα", &r.only_not_answered_later);
    ImGui::SameLine();
  }
  ImGui::SetNextItemWidth(260);
  changed |= ImGui::InputTextWithHint("##search", ui_text("🔍 Αναζήτηση").c_str(), &r.search_text);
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
  const char* names[] = {"Ανά ώρα", "Ανά ημέρα", "Ανά ημέρα εβδομάδας", "Ανά μήνα"};
  for (int i = 0; i < 4; ++i) {
    if (i) ImGui::SameLine();
    if (ImGui::RadioButton(names[i], static_cast<int>(r.traffic_grouping) == i)) {
      r.traffic_grouping = static_cast<TrafficGrouping>(i);
      out.push_back(act::RebuildView{});
    }
  }
}

ReportBodyResult report_content_body(bool stale, bool loading, const std::vector<ViewBlock>* view) {
  ReportBodyResult out;
  if (stale) {
    if (loading)
      spinner();
    else
      label("Πατήστε «Εμφάνιση».");
    return out;
  }
  if (!view) return out;
  std::size_t table_index = 0;
  std::string last_heading;
  auto gap = [](float h) { ImGui::Dummy(ImVec2(0, std::max(0.0f, h - ImGui::GetStyle().ItemSpacing.y))); };
  for (const auto& block : *view) {
    if (auto* s = std::get_if<SectionBlock>(&block)) {
      gap(10);
      bold_text(s->title, 17);
      if (!s->text.empty()) label_wrapped(s->text, &colors::subtitle);
      last_heading = s->title;
    } else if (auto* k = std::get_if<KpisBlock>(&block)) {
      gap(6);
      draw_kpi_cards(k->cards);
    } else if (auto* c = std::get_if<ChartBlock>(&block)) {
      if (c->chart.labels.empty()) continue;
      gap(10);
      draw_chart(c->chart);
    } else if (auto* t = std::get_if<TableBlock>(&block)) {
      TableEvent ev = show_table(t->table, t->table.title == last_heading);
      if (ev.header) out.header = HeaderClick{table_index, *ev.header};
      if (ev.link) out.link = *ev.link;
      ++table_index;
    } else if (auto* n = std::get_if<NoteBlock>(&block)) {
      label_styled(n->text, FontFamily::Proportional, 12, &colors::subtitle);
    } else if (auto* g = std::get_if<TableGroupBlock>(&block)) {
      gap(8);
      int cols = static_cast<int>(g->tables.size());
      if (cols > 0 && ImGui::BeginTable("group", cols, ImGuiTableFlags_SizingStretchSame)) {
        for (std::size_t p = 0; p < g->tables.size(); ++p) {
          ImGui::TableNextColumn();
          ImGui::PushID(static_cast<int>(p));
          TableEvent ev = show_table(g->tables[p], false);
          ImGui::PopID();
          if (ev.header) out.header = HeaderClick{table_index + p, *ev.header};
        }
        ImGui::EndTable();
      }
      table_index += g->tables.size();
    }
  }
  gap(30);
  return out;
}

void selection_window(ReportState& r, const Json& meta, bool extensions) {
  bool& open = extensions ? r.agent_picker_open : r.queue_picker_open;
  const char* title = extensions ? "Εσωτερικά" : "Τμήματα";
  std::set<std::string>& chosen = extensions ? r.criteria.agents : r.criteria.queues;
  const Json& items = list(meta, extensions ? "agents" : "queues");
  const char* id_key = extensions ? "agent" : "queue";
  ImGui::SetNextWindowSize(ImVec2(340, 420), ImGuiCond_FirstUseEver);
  if (!ImGui::Begin(title, &open, ImGuiWindowFlags_NoCollapse)) {
    ImGui::End();
    return;
  }
  if (button("Όλα"))
    for (const auto& it : items) chosen.insert(json_text(member(it, id_key)));
  ImGui::SameLine();
  if (button("Κανένα")) chosen.clear();
  ImGui::Separator();
  for (const auto& it : items) {
    std::string id = json_text(member(it, id_key));
    std::string name = json_text(member(it, "name"));
    bool on = chosen.count(id) > 0;
    std::string text = name.empty() ? id : id + " - " + name;
    ImGui::PushID(id.c_str());
    if (ImGui::Checkbox(ui_text(text).c_str(), &on)) {
      if (on)
        chosen.insert(id);
      else
        chosen.erase(id);
    }
    ImGui::PopID();
  }
  ImGui::End();
}

void report_page_ui(App& app, Actions& out) {
  ReportState& r = app.reports;
  const PageInfo& info = page_info(app.page);
  report_header_ui(r, app.page);
  bool run = false;
  report_view_closure(app, run, out);
  std::string note = extension_filter_note(r.criteria, app.page, app.session.meta);
  if (!note.empty()) label_wrapped(note, &colors::info);
  if (info.call_list) report_filter_bar_ui(r, info, out);
  if (info.grouping_row) traffic_grouping_ui(r, out);
  if (run) out.push_back(act::RunReport{});
  if (!r.report_error.empty()) label_wrapped(r.report_error, &colors::error);
  ImGui::Separator();
  bool stale = !r.loaded_report || r.loaded_report->page != app.page;
  ImGui::BeginChild("report_scroll", ImVec2(0, 0), false);
  if (app.demo && app.demo->demo_scroll > 0) ImGui::SetScrollY(app.demo->demo_scroll);
  ReportBodyResult body = report_content_body(stale, r.report_loading, r.view ? &*r.view : nullptr);
  ImGui::EndChild();
  if (body.link) out.push_back(act::OpenCallLink{*body.link});
  if (body.header) out.push_back(act::SortTable{body.header->table, body.header->column});
}


void report_windows_ui(App& app, Actions&) {
  ReportState& r = app.reports;
  if (r.queue_picker_open) selection_window(r, app.session.meta, false);
  if (r.agent_picker_open) selection_window(r, app.session.meta, true);
}
