// The date picker: a button showing the date as "%d/%m/%Y" that opens a month grid
// (Greek month and weekday names, Monday first) with a year chooser.
#pragma once
#include "base/text_helpers.h"
#include "model/calendar.h"

// Edits `date` in place; true in the frame a day was picked. The year chooser offers
// `first_year` to `last_year`; a date outside them is shown as it is, never changed.
bool date_picker(const char* id, PickerDate& date, int first_year = PICKER_FIRST_YEAR,
                 int last_year = PICKER_LAST_YEAR);
