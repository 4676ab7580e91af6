/*
 * Draws a button showing the date and, beneath it, a popup for browsing months that leaves the
 * date alone until a day is clicked. The browsed year and month live in ImGui's state storage:
 * pressing the button seeds them from the date, each popup frame reads them back, and they are
 * stored again once the arrows, lists and grid have run. A click in the grid writes the date and
 * closes the popup.
 */
#include "gui/widgets/date_picker_ui.h"

#include <imgui.h>

#include <string>

#include "gui/widgets/style.h"
#include "gui/widgets/widgets.h"
#include "model/calendar.h"
#include "model/format.h"
#include "gui/widgets/layout_ui.h"

namespace {
// The month the open popup shows, per picker id, kept while it is open.
struct Shown {
  int year;
  unsigned month;
};

bool day_grid(PickerDate& date, Shown& shown) {
  MonthGrid g = month_grid(shown.year, shown.month);
  bool picked = false;
  if (ImGui::BeginTable("days", 7, ImGuiTableFlags_SizingFixedSame)) {
    for (const auto& name : WEEKDAY_SHORT) {
      ImGui::TableNextColumn();
      label_colored(name, colors::secondary);
    }
    for (std::size_t cell = 0; cell < g.days.size(); ++cell) {
      ImGui::TableNextColumn();
      unsigned d = g.days[cell];
      // A zero marks a cell with no day of this month; its column has already been taken, so the
      // days after it stay under their weekday.
      if (d == 0) continue;
      // Worked out before the button, because a click changes the date: the pushes and the pop
      // below must agree within one cell.
      bool current = date.year == shown.year && date.month == shown.month && date.day == d;
      ImGui::PushID(static_cast<int>(cell));
      if (current) ImGui::PushStyleColor(ImGuiCol_Button, to_vec4(palette::accent));
      if (current) ImGui::PushStyleColor(ImGuiCol_Text, colors::white);
      const bool clicked = ImGui::Button(std::to_string(d).c_str(), ImVec2(34, 0));
      layout_item("button", std::to_string(d));
      if (clicked) {
        date = PickerDate{shown.year, shown.month, d};
        picked = true;
      }
      if (current) ImGui::PopStyleColor(2);
      ImGui::PopID();
    }
    ImGui::EndTable();
  }
  return picked;
}
}  // namespace

bool date_picker(const char* id, PickerDate& date, int first_year, int last_year) {
  ImGui::PushID(id);
  // Taken before BeginPopup, so this stays the storage of the window holding the button; inside
  // the popup the call would return another one.
  ImGuiStorage* store = ImGui::GetStateStorage();
  ImGuiID year_key = ImGui::GetID("shown_year"), month_key = ImGui::GetID("shown_month");
  bool picked = false;
  const bool open_calendar = button(picker_text(date));
  layout_item("date", id, picker_text(date));
  if (open_calendar) {
    // Each opening starts from the date again: browsing from March to May and closing without a
    // pick shows March next time.
    store->SetInt(year_key, date.year);
    store->SetInt(month_key, static_cast<int>(date.month));
    ImGui::OpenPopup("calendar");
  }
  // The calendar opens under its field, not wherever the pointer is.
  ImGui::SetNextWindowPos(ImVec2(ImGui::GetItemRectMin().x, ImGui::GetItemRectMax().y + 2), ImGuiCond_Appearing);
  if (ImGui::BeginPopup("calendar")) {
    Shown shown{store->GetInt(year_key, date.year), static_cast<unsigned>(store->GetInt(month_key, static_cast<int>(date.month)))};
    // The month indexes MONTH_NAMES below; a negative stored value turns into a huge unsigned one
    // and is caught here too.
    if (shown.month < 1 || shown.month > 12) shown.month = 1;
    if (ImGui::ArrowButton("prev", ImGuiDir_Left)) shift_month(shown.year, shown.month, -1);
    layout_item("arrow", "prev");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(130);
    layout_next_combo("##month");
    if (ImGui::BeginCombo("##month", std::string(MONTH_NAMES[shown.month - 1]).c_str())) {
      for (unsigned m = 1; m <= 12; ++m) {
        if (ImGui::Selectable(std::string(MONTH_NAMES[m - 1]).c_str(), m == shown.month)) shown.month = m;
        layout_item("select", MONTH_NAMES[m - 1]);
      }
      ImGui::EndCombo();
    }
    ImGui::SameLine();
    ImGui::SetNextItemWidth(80);
    // A year outside the list is shown as it is; the list itself stays fixed.
    layout_next_combo("##year");
    if (ImGui::BeginCombo("##year", std::to_string(shown.year).c_str())) {
      for (int y = first_year; y <= last_year; ++y) {
        if (ImGui::Selectable(std::to_string(y).c_str(), y == shown.year)) shown.year = y;
        layout_item("select", std::to_string(y));
      }
      ImGui::EndCombo();
    }
    ImGui::SameLine();
    // The lists are already drawn, so they show the new month a frame later, while the grid below
    // uses it at once.
    if (ImGui::ArrowButton("next", ImGuiDir_Right)) shift_month(shown.year, shown.month, 1);
    layout_item("arrow", "next");
    picked = day_grid(date, shown);
    store->SetInt(year_key, shown.year);
    store->SetInt(month_key, static_cast<int>(shown.month));
    if (picked) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
  }
  ImGui::PopID();
  return picked;
}
