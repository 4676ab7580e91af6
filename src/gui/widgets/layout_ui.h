// Where this frame drew its named controls and table cells, written for the interface
// tests when ORVANTA_LAYOUT names a file (nothing is recorded otherwise).
//
// The file is replaced (temporary file and rename) after a frame whose layout changed. Each
// line is one JSON object:
//   {"kind":"frame","x":..,"y":..,"w":..,"h":..,"mouse":[x,y]|null}
//                                                       the window's client area on the screen,
//                                                       and the pointer as the toolkit has it
//   {"kind":"window","name":..,"root":..,"rect":[x0,y0,x1,y1],"tooltip":bool,"close":[..],
//    "scroll":[x,y],"scroll_max":[x,y],"scrollbar":[x,y]}
//                                                       ("close": its title bar's close button;
//                                                       a window scrolls up to scroll_max;
//                                                       "scrollbar": whether a bar is drawn
//                                                       sideways, up and down)
//                                                       ImGui windows, back to front
//   {"kind":"button"|"check"|"radio"|"input"|"password"|"combo"|"select"|"tile"|"arrow"|"slider"|"drag"
//          |"date"|"group"|"label"|"spinner"|"bar"|"scrollbar",
//    "name":..,"text":..,"window":..,"root":..,"rect":[..],"visible":[..]|null,
//    "id":..,"disabled":bool,"hovered":bool,"active":bool[,"table":..,"row":..,"col":..]}
//                                                       a control (name: its label or id;
//                                                       id: ImGui's, one per control in a window);
//                                                       also a chart's bar (name: its category,
//                                                       "##" and its series) and a call list's
//                                                       scroll bar (name: the table's)
//   {"kind":"header"|"cell","table":..,"row":..,"col":..,"column":..,"text":..,"link":bool,
//    "window":..,"root":..,"rect":[..],"visible":[..]|null,"hovered":bool[,"text_w":..]}
// Rectangles are in window coordinates; "visible" is the part inside its clip rectangle.
#pragma once
#include <string>
#include <string_view>

// True when ORVANTA_LAYOUT is set: callers may skip work done only for the record.
bool layout_recording();

// The last item drawn, as a control of `kind` named `name`; `text` is what it shows when
// that is not its name (a field's value, a check box's text). Password fields are of kind
// "password" and pass no text.
void layout_item(std::string_view kind, std::string_view name, std::string_view text = {});
// A control whose rectangle is known but is not the last item (a combo's frame).
void layout_rect(std::string_view kind, std::string_view name, float x0, float y0, float x1, float y1);
// A table cell (`row` -1 for the header row) with its column's header and its text; with
// `text_w` (0 or more), also how wide the toolkit drew that text ("text_w").
void layout_cell(std::string_view table, int row, int col, std::string_view column, std::string_view text,
                 bool link, float x0, float y0, float x1, float y1, float text_w = -1);

// Names the ImGui table just begun: controls and cells drawn in it carry "table" (this
// name), "row" (0 for the first row after `header_rows`, or what layout_table_row set)
// and "col". An administration list's cells are recorded with layout_table_cell.
void layout_name_table(std::string_view name, int header_rows);
// The row the current named table's next items belong to, when ImGui's count of rows is
// not it (a list that lays out only the rows in view).
void layout_table_row(int row);
// The current cell of a named table as a "cell" line with this text.
void layout_table_cell(std::string_view text);

// After ImGui::Render(): adds the windows and the frame, writes the file when the record
// differs from the last one written, and starts the next frame's record.
void layout_frame_done(int window_x, int window_y, int width, int height);

// Tests without a window: records while on, whatever the environment says; the frame's
// record (controls and cells, without windows) is taken with layout_take_frame.
void layout_record_for_tests(bool on);
std::string layout_take_frame();
// A combo about to be drawn at the cursor (call just before ImGui::BeginCombo, which
// leaves its popup as the last item when it opens).
void layout_next_combo(std::string_view name);
