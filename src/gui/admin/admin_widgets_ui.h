// What the administration pages share on screen: the list grid, the form grid, the form's
// button row, the search row and the explanatory paragraph.
#pragma once
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "base/json_read.h"

// A list: a striped grid with its own id, cell spacing 14 × 6, the headers in bold 12.5 in
// the subtitle colour; the last header is empty and its column holds the row's buttons.
// Returns false when nothing is to be drawn (then no end call).
bool begin_admin_list(const char* id, std::span<const std::string_view> headers);
bool begin_admin_list(const char* id, std::initializer_list<std::string_view> headers);
void end_admin_list();
// Starts a record's row; then one admin_cell per column.
void admin_list_row();
void admin_cell(std::string_view text);

// A form: a two-column grid with its own id, spacing 12 × 8, not striped.
bool begin_admin_form(const char* id);
void end_admin_form();
// Starts a field's row with its caption; the editor follows in the right column.
void admin_form_row(std::string_view caption);
// A single-line editor of a record's member: it starts from the member's text, and a change
// stores the new text as a JSON string.
void record_text_field(const char* id, Json& record, const char* key, float width);

struct FormButtons {
  bool save = false;
  bool cancel = false;
  bool remove = false;
};
// "Αποθήκευση" (bold 14), "Άκυρο", and "Διαγραφή" in the error colour only for a stored
// record (an integer "id", see record_id); then `error` in the error colour when not empty.
FormButtons form_buttons_ui(const Json& record, const std::string& error);

// "🔍 Αναζήτηση:" and a text field of width 220 bound to `text`.
void search_field_ui(std::string& text);

// An explanatory paragraph at the top of a page.
void admin_paragraph(std::string_view text);
// Extra space of `height` between two items, beyond the usual spacing.
void admin_space(float height);
