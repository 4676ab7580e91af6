// The call-list pages (answered calls, unanswered calls, calls that rang an extension
// without an answer) and what every call list shares: the searchable list
// table and the count note drawn above it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/compact_json.h"
#include "model/view_model.h"

// "{shown} κλήσεις. …" when nothing is hidden, else "{shown} από {total} κλήσεις (φίλτρο
// αναζήτησης). …"; both counts grouped in threes (1.234).
ViewBlock build_list_count_note(std::int64_t shown, std::int64_t total);
// The text of that note.
std::string list_count_text(std::int64_t shown, std::int64_t total);

// A call list: first-column width 120, the call-list flag, searched in every cell's
// lower-case text, and only the rows that match the (trimmed) search.
Table build_list_table(std::string id, std::string title, std::vector<std::string> headers, TableRows rows,
                       std::string_view search);

// Appends the count note of `table` (its rows of `total` calls), marked as counting the
// list after it, then the table.
void push_call_list(std::vector<ViewBlock>& blocks, Table table, std::size_t total);

std::vector<ViewBlock> build_answered_list_page(JsonRef reply, std::string_view search);
std::vector<ViewBlock> build_unanswered_list_page(JsonRef reply, std::string_view search);
std::vector<ViewBlock> build_lost_by_agent_page(JsonRef reply, std::string_view search);
