// The block list of a report: headings, rows of KPI cards, charts, tables, notes and table
// groups, straight from the stored view; the spacing, table numbers and hidden titles come
// from plan_blocks. Clicks in tables come back to the page as a header or a link click.
#include <imgui.h>

#include <algorithm>

#include "gui/reports/report_page_ui.h"
#include "gui/widgets/chart_ui.h"
#include "gui/widgets/style.h"
#include "gui/widgets/widgets.h"
#include "model/table_layout.h"

namespace {
void block_space(float h) {
  if (h > 0) ImGui::Dummy(ImVec2(0, std::max(0.0f, h - ImGui::GetStyle().ItemSpacing.y)));
}

void wrapped_small(const std::string& text) {
  FontScope f(FontFamily::Proportional, 12);
  label_wrapped(text, &colors::subtitle);
}
}  // namespace

void draw_kpi_cards(const std::vector<KpiCard>& cards) {
  float h = 0;
  for (const KpiCard& c : cards) h = std::max(h, kpi_card_height(c));
  WrapRow row;
  for (const KpiCard& c : cards) {
    row.next(KpiGeometry::outer_width);
    kpi_card(c, h);
  }
}

ReportBodyResult show_report(bool not_for_page, bool loading, const std::vector<ViewBlock>* view) {
  ReportBodyResult out;
  if (not_for_page) {
    if (loading)
      spinner();
    else
      label("Πατήστε «Εμφάνιση».");
    return out;
  }
  if (!view) {
    if (loading) spinner();  // the first page of a reply is being made
    return out;
  }
  const std::vector<BlockPlan> plans = plan_blocks(*view);
  for (std::size_t i = 0; i < view->size(); ++i) {
    const ViewBlock& block = (*view)[i];
    const BlockPlan& plan = plans[i];
    if (plan.skip) continue;
    block_space(plan.space_before);
    if (const auto* s = std::get_if<SectionBlock>(&block)) {
      bold_text(s->title, 17);
      if (!s->text.empty()) label_wrapped(s->text, &colors::subtitle);
    } else if (const auto* k = std::get_if<KpisBlock>(&block)) {
      draw_kpi_cards(k->cards);
    } else if (const auto* c = std::get_if<ChartBlock>(&block)) {
      draw_chart(c->chart);
    } else if (const auto* t = std::get_if<TableBlock>(&block)) {
      // Tables and charts keep their widget state apart, even under one id.
      ImGui::PushID("table");
      TableEvent ev = show_table(t->table, plan.hide_title);
      ImGui::PopID();
      if (ev.header) out.header = HeaderClick{plan.first_table, *ev.header};
      if (ev.link) out.link = *ev.link;
    } else if (const auto* n = std::get_if<NoteBlock>(&block)) {
      wrapped_small(n->text);
    } else if (const auto* g = std::get_if<TableGroupBlock>(&block)) {
      const int cols = static_cast<int>(g->tables.size());
      ImGui::PushID("group");
      ImGui::PushID(static_cast<int>(i));
      if (cols > 0 && ImGui::BeginTable("columns", cols, ImGuiTableFlags_SizingStretchSame)) {
        for (std::size_t p = 0; p < g->tables.size(); ++p) {
          ImGui::TableNextColumn();
          ImGui::PushID(static_cast<int>(p));
          TableEvent ev = show_table(g->tables[p], false);
          ImGui::PopID();
          // Links in a group are not followed.
          if (ev.header) out.header = HeaderClick{plan.first_table + p, *ev.header};
        }
        ImGui::EndTable();
      }
      ImGui::PopID();
      ImGui::PopID();
    }
  }
  block_space(kSpaceAfterBlocks);
  return out;
}
