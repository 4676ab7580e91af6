// Rows of the call lists: one row per call record of a reply array, in array order, each
// with a fixed number of cells. Pure readers: a record that is not an object, or lacks a
// member, still gives a full row of empty texts and zeros. Sorting, searching and the
// table itself belong to the page's builder.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/compact_json.h"
#include "base/json_read.h"
#include "model/labels.h"
#include "model/view_model.h"

// Cells shared by every call list.
// The call time of "t" (format_call_time) linked to the call by "linkedid", empty id included.
NewCell call_time_cell(JsonRef record);
// Seconds as m:ss or h:mm:ss; value the JSON number unrounded (0 for anything else).
NewCell duration_cell(JsonRef v);
NewCell duration_cell(const Json& v);
// fmt_count of the JSON number, value the number, kind count.
NewCell count_cell(JsonRef v);
// The display texts of an array's elements joined with ", "; "" for anything but an array.
std::string list_text(JsonRef v);

// Direct incoming calls: date, caller, DID, rang, answered by (or the result in red),
// wait, talk, trunk, recording.
TableRows build_direct_call_rows(JsonRef records);
// Outgoing calls: date, extension, number, result (red unless answered), talk, trunk, recording.
TableRows build_outgoing_call_rows(JsonRef records);

// Ring-group calls: date, group, caller, rung, result, ring, talk, type, recording.
TableRows build_rg_call_rows(JsonRef records);
// Callers with unanswered ring-group calls: caller, count, first, last, groups, afterwards.
TableRows build_rg_missed_rows(JsonRef records);

// Who ended an answered queue call ("end"), compared exactly.
enum class HangupSide : std::uint8_t { Agent, Caller, Transfer, Unknown };
HangupSide hangup_side(std::string_view code);
std::string_view hangup_side_label(HangupSide side);  // "" for Unknown

// Why an unanswered call left its queue ("cause"), compared exactly.
enum class ExitCause : std::uint8_t { Abandon, Empty, Key, Timeout, Unknown };
ExitCause exit_cause(std::string_view code);
std::string_view exit_cause_label(ExitCause cause);  // "Άγνωστο" for Unknown

// What happened after the unanswered calls: each record adds 1 to exactly one counter.
struct UnansweredTally {
  std::uint32_t called_back = 0;     // an extension called the number back
  std::uint32_t answered_later = 0;  // no callback, but the caller called again and was answered
  std::uint32_t no_contact = 0;      // neither
};

// Answered queue calls: date, department, caller, answered by, wait, talk, ended by, recording.
TableRows build_answered_call_rows(JsonRef records, const QueueNames& queue_names);
// Rings without answer: date, extension, department, caller, times rung, wait, outcome.
TableRows build_lost_call_rows(JsonRef records, const QueueNames& queue_names);
// Unanswered queue calls: date, department, caller, wait, cause, rang, afterwards; counts
// every record into `tally` (which the caller zeroes), before any search hides rows.
TableRows build_unanswered_call_rows(JsonRef records, const QueueNames& queue_names,
                                            UnansweredTally& tally);
