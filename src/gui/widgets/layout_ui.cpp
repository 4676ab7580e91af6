/*
 * Collects one JSON line per reported control or cell, then puts them after lines for the frame
 * and its windows and writes the file. Reports must come while the item or table is current,
 * because rectangles, ids, hover state and table position are read from ImGui at that moment. One
 * static recorder holds the frame's lines, the names of its tables and the text last written. A
 * frame ends in layout_frame_done, or in layout_take_frame for tests; both forget the table names,
 * so tables are named anew each frame.
 */
#include "gui/widgets/layout_ui.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <unordered_map>

#include "platform/platform.h"

namespace {

struct Recorder {
  std::optional<std::filesystem::path> path;
  bool for_tests = false;
  std::string lines;    // this frame's record so far
  std::string written;  // what the file holds
  struct NamedTable {
    std::string name;
    int header_rows = 0;
    std::optional<int> row;  // set by layout_table_row
  };
  std::unordered_map<ImGuiID, NamedTable> tables;  // this frame's, by ImGui's table id
};

// The environment is read once, on the first call, so later changes to it have no effect. An empty
// value counts as unset.
Recorder& recorder() {
  static Recorder r = [] {
    Recorder made;
    if (auto p = platform::env("ORVANTA_LAYOUT"); p && !p->empty()) made.path = platform::path_from_utf8(*p);
    return made;
  }();
  return r;
}

nlohmann::json rect_json(const ImRect& r) { return {r.Min.x, r.Min.y, r.Max.x, r.Max.y}; }

// The rectangle's part inside what the current window may draw into now (its clip
// rectangle, a table column's inside a table), or null when none of it is.
nlohmann::json visible_json(const ImRect& r) {
  ImDrawList* dl = ImGui::GetWindowDrawList();
  ImRect clip(dl->GetClipRectMin(), dl->GetClipRectMax());
  ImRect v(ImMax(r.Min, clip.Min), ImMin(r.Max, clip.Max));
  // Rectangles that only touch count as not visible: x from 10 to 50 against a clip from 50 to 90
  // leaves a width of 0 and gives null.
  if (v.Min.x >= v.Max.x || v.Min.y >= v.Max.y) return nullptr;
  return rect_json(v);
}

void add(nlohmann::json line) {
  Recorder& r = recorder();
  // Text that is not valid UTF-8 gets replacement characters; the default handler would throw in
  // the middle of a frame. Without indentation a record stays on one line, since line breaks
  // inside strings are escaped.
  r.lines += line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  r.lines += '\n';
}

// Null outside a table and inside one that was not named, so items there carry no table fields.
Recorder::NamedTable* current_named_table() {
  const ImGuiTable* t = ImGui::GetCurrentTable();
  if (!t) return nullptr;
  auto it = recorder().tables.find(t->ID);
  return it == recorder().tables.end() ? nullptr : &it->second;
}

nlohmann::json placed(const ImRect& rect) {
  const ImGuiWindow* w = ImGui::GetCurrentWindow();
  nlohmann::json line{{"window", w->Name}, {"root", w->RootWindow ? w->RootWindow->Name : w->Name},
                      {"rect", rect_json(rect)}, {"visible", visible_json(rect)}};
  if (const Recorder::NamedTable* t = current_named_table()) {
    line["table"] = t->name;
    // With one header row, ImGui's row 3 is recorded as 2 and the header itself as -1. A row that
    // was set wins over this count.
    line["row"] = t->row ? *t->row : ImGui::TableGetRowIndex() - t->header_rows;
    line["col"] = ImGui::TableGetColumnIndex();
  }
  return line;
}

}  // namespace

bool layout_recording() {
  const Recorder& r = recorder();
  return r.path.has_value() || r.for_tests;
}

// Clears the lines when switched either way, so a test does not start with leftovers.
void layout_record_for_tests(bool on) {
  recorder().for_tests = on;
  recorder().lines.clear();
}

std::string layout_take_frame() {
  std::string lines;
  lines.swap(recorder().lines);
  recorder().tables.clear();
  return lines;
}

// Has to follow its control directly: another item drawn in between would be recorded under this
// name instead.
void layout_item(std::string_view kind, std::string_view name, std::string_view text) {
  if (!layout_recording()) return;
  nlohmann::json line = placed(ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()));
  line["kind"] = kind;
  line["name"] = name;
  line["text"] = text;
  line["id"] = ImGui::GetItemID();
  line["disabled"] = (GImGui->LastItemData.InFlags & ImGuiItemFlags_Disabled) != 0;
  line["hovered"] = ImGui::IsItemHovered();
  line["active"] = ImGui::IsItemActive();
  add(std::move(line));
}

void layout_rect(std::string_view kind, std::string_view name, float x0, float y0, float x1, float y1) {
  if (!layout_recording()) return;
  nlohmann::json line = placed(ImRect(x0, y0, x1, y1));
  line["kind"] = kind;
  line["name"] = name;
  line["text"] = "";
  // Hashed on the current id stack, so a combo about to be drawn with this label in the same scope
  // gets the same id.
  line["id"] = ImGui::GetID(name.data(), name.data() + name.size());
  // No item exists yet, so this is the disabled state in force for the next one, not that of the
  // last item.
  line["disabled"] = (GImGui->CurrentItemFlags & ImGuiItemFlags_Disabled) != 0;
  line["hovered"] = ImGui::IsMouseHoveringRect(ImVec2(x0, y0), ImVec2(x1, y1));
  line["active"] = false;
  add(std::move(line));
}

void layout_cell(std::string_view table, int row, int col, std::string_view column, std::string_view text,
                 bool link, float x0, float y0, float x1, float y1, float text_w) {
  if (!layout_recording()) return;
  nlohmann::json line = placed(ImRect(x0, y0, x1, y1));
  line["kind"] = row < 0 ? "header" : "cell";
  // These replace the table, row and column that placed() may have filled in from ImGui's current
  // table.
  line["table"] = table;
  line["row"] = row;
  line["col"] = col;
  line["column"] = column;
  line["text"] = text;
  line["link"] = link;
  line["hovered"] = ImGui::IsMouseHoveringRect(ImVec2(x0, y0), ImVec2(x1, y1));
  if (text_w >= 0) line["text_w"] = text_w;
  add(std::move(line));
}

void layout_name_table(std::string_view name, int header_rows) {
  if (!layout_recording() || !ImGui::GetCurrentTable()) return;
  // Naming a table again also drops a row set earlier, which returns it to ImGui's own count.
  recorder().tables[ImGui::GetCurrentTable()->ID] = {std::string(name), header_rows, std::nullopt};
}

void layout_table_row(int row) {
  // The row holds for all following items of this table until the next call, so a list that sets
  // it must do so for every row.
  if (Recorder::NamedTable* t = layout_recording() ? current_named_table() : nullptr) t->row = row;
}

// The height comes from the last item drawn and the width from the column, so call it after the
// cell's content. A column squeezed below its padding gives a width of zero, not an inverted
// rectangle.
void layout_table_cell(std::string_view text) {
  Recorder::NamedTable* t = layout_recording() ? current_named_table() : nullptr;
  if (!t) return;
  const ImGuiTable* table = ImGui::GetCurrentTable();
  const ImGuiTableColumn& column = table->Columns[table->CurrentColumn];
  const int row = t->row ? *t->row : ImGui::TableGetRowIndex() - t->header_rows;
  // Inside the cell's padding: the outer columns' padding lies beyond what the table scrolls to.
  layout_cell(t->name, row, table->CurrentColumn, "", text, false, column.WorkMinX, ImGui::GetItemRectMin().y,
              std::max(column.WorkMinX, column.WorkMaxX), ImGui::GetItemRectMax().y);
}

void layout_frame_done(int window_x, int window_y, int width, int height) {
  Recorder& r = recorder();
  r.tables.clear();
  if (!r.path) return;
  const ImVec2 mouse = ImGui::GetIO().MousePos;
  nlohmann::json frame{{"kind", "frame"}, {"x", window_x}, {"y", window_y}, {"w", width}, {"h", height}};
  // Where the toolkit has the pointer (none: not over the window, or the window has no focus).
  frame["mouse"] = ImGui::IsMousePosValid(&mouse) ? nlohmann::json{mouse.x, mouse.y} : nlohmann::json();
  std::string text = frame.dump() + '\n';
  // After Render the windows are in display order, back to front.
  for (const ImGuiWindow* w : ImGui::GetCurrentContext()->Windows) {
    // ImGui keeps windows from earlier frames in its list; those not begun in this frame, or begun
    // but hidden, are not on the screen.
    if (!w->Active || w->Hidden) continue;
    nlohmann::json line{{"kind", "window"}, {"name", w->Name}, {"root", w->RootWindow ? w->RootWindow->Name : w->Name},
                        {"rect", rect_json(w->Rect())}, {"tooltip", (w->Flags & ImGuiWindowFlags_Tooltip) != 0},
                        {"scroll", {w->Scroll.x, w->Scroll.y}}, {"scroll_max", {w->ScrollMax.x, w->ScrollMax.y}},
                        {"scrollbar", {w->ScrollbarX, w->ScrollbarY}}};
    if (w->HasCloseButton && !(w->Flags & ImGuiWindowFlags_NoTitleBar)) {
      // Where ImGui puts the title bar's close button: at the right, one font size square.
      const ImRect bar = w->TitleBarRect();
      const float size = GImGui->FontSize, pad = GImGui->Style.FramePadding.x;
      // With the bar's right edge at 400, padding 4 and font size 14, the square spans x from 382
      // to 396.
      line["close"] = rect_json(ImRect(bar.Max.x - pad - size, bar.Min.y + GImGui->Style.FramePadding.y,
                                       bar.Max.x - pad, bar.Min.y + GImGui->Style.FramePadding.y + size));
    }
    text += line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
  }
  text += r.lines;
  // Cleared before the comparison, so an unchanged frame does not leave its lines to the next one.
  r.lines.clear();
  if (text == r.written) return;
  // Remembered only after a successful write; a failed one is tried again on the next frame, even
  // if the layout stays the same.
  if (platform::write_file_atomically(*r.path, text)) r.written = std::move(text);
}

void layout_next_combo(std::string_view name) {
  if (!layout_recording()) return;
  const ImVec2 p = ImGui::GetCursorScreenPos();
  // CalcItemWidth honours a pending SetNextItemWidth without using it up, so this call belongs
  // between that and BeginCombo.
  layout_rect("combo", name, p.x, p.y, p.x + ImGui::CalcItemWidth(), p.y + ImGui::GetFrameHeight());
}
