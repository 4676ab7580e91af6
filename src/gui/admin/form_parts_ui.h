// Small pieces the settings and e-mail forms draw with: small notes, a hint over an empty
// multi-line field, a three-column grid and a list area that scrolls sideways. (Selectables
// and drop-downs that show server text as text are in gui/widgets/widgets.h.)
#pragma once
#include <string>
#include <string_view>

#include <imgui.h>

#include "app/actions.h"
#include "app/app.h"

// Small text (12 points) in a colour, wrapping at the cell's or window's edge.
void small_note(std::string_view text, const ImVec4& color);

// A grey hint drawn over the last item while `empty` and the item is not being edited.
void hint_over_last_item(bool empty, std::string_view hint);

// A grid of caption, editor and help (spacing 12 × `row_gap`); the help column takes the
// rest of the width. Returns false when nothing is to be drawn (then no end call).
bool begin_help_grid(const char* id, float row_gap);
void end_help_grid();
// Starts a row with its caption; the editor follows.
void help_grid_row(std::string_view caption);
// Moves to the help cell and draws the help (nothing for an empty one).
void help_grid_help(std::string_view help);

// A list that may be wider than the page scrolls sideways in an area of its own, as high
// as wide and as high as its content was in the previous frame. Call
// wide_area_note_table() inside the list's table, before it ends.
void begin_wide_area(const char* id);
void wide_area_note_table();
void end_wide_area();

