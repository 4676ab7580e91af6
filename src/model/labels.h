// Labels built from reply records: joined ids and names, caller numbers with their
// known names, department names, call results, the recording cell, and which page
// shows a saved report.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "model/pages.h"
#include "base/compact_json.h"
#include "model/view_model.h"

// Department id → name, in ascending byte order of the id.
using QueueNames = std::map<std::string, std::string>;

// "{a} - {b}" of the display texts; a alone when b shows empty.
std::string join_dash(JsonRef a, JsonRef b);

// The record's phone number under `member`, normalised, followed by " · " and its known
// name ("number_name" for the member "number", else "caller_name") when that name is
// not empty, differs from the number and is not "<unknown>".
std::string caller_label(JsonRef record, std::string_view member);

// "{key} - {name}" when `names` holds a non-empty name for the key; else the key.
std::string label_with_name(std::string_view key, const QueueNames& names);

// Greek label of a call result code ("ANSWERED" → "Απαντήθηκε"); "Άλλο" for any other.
std::string_view label_disposition(std::string_view code);

// "🔊" linked to "rec:{linkedid}" when the record's "rec" is true; else an empty cell.
NewCell recording_cell(JsonRef record);

// Whether `page` shows a saved report of this type and view.
bool page_is_kind(std::string_view type, std::optional<std::string_view> view, Page page);
