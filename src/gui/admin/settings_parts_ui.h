// The panels of the settings page: the logo chooser and preview, and the caller-name section.
#pragma once
#include <string_view>

#include "base/json_read.h"

// «Επιλογή εικόνας…» (sets `pick`) and, with a logo, «Αφαίρεση».
void logo_picker(Json& record, bool& pick);
// The stored logo framed at most 190 × 46 with its size, or the line saying it cannot be shown.
void logo_preview_ui(std::string_view logo);

// The caller-name section; sets `test` when «Έλεγχος σύνδεσης» is clicked.
void phonebook_section_ui(Json& record, bool busy, bool& test);
