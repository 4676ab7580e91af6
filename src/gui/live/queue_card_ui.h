// A department card of the live view's right panel, and the pause/resume button of its
// member rows.
#pragma once
#include <optional>

#include "app/live/queue_card.h"
#include "base/json_read.h"

// The card in its frame; a pause/resume click fills `action` with the body to post.
void queue_card_ui(const QueueCard& card, bool can_act, std::optional<Json>& action);
void queue_card_header_ui(const QueueCard& card, float right);
void queue_waiting_label(const QueueCard& card);
void queue_member_row_ui(const MemberRow& row, const Json& queue, bool can_act, std::optional<Json>& action,
                         float right);
// "⏸ Παύση" for a member at work, "▶ Συνέχεια" for a paused one.
void member_pause_button(bool paused, std::optional<Json>& action, const Json& queue, const Json& member);
