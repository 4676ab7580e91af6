// A department card of the live view's right panel, and the pause/resume button of its
// member rows.
#pragma once
#include <optional>

#include "app/live/action_bodies.h"
#include "app/live/queue_card.h"
#include "base/json_read.h"

// Sizes the same for every row of a card: text heights and the pause buttons' widths.
struct CardMetrics {
  float body_h, small_h, bold_h, pause_w, resume_w;
};
CardMetrics card_metrics();

// The card in its frame; a pause/resume click fills `action` with the action to post.
void queue_card_ui(const QueueCard& card, bool can_act, std::optional<LiveCallAction>& action);
// The header row: number and name, the waiting count at the right end (`right`).
void queue_card_header_ui(const QueueCard& card, float right, const CardMetrics& mx);
void queue_waiting_label(const QueueCard& card);
// One member row; a row out of view takes its place only.
void queue_member_row_ui(const CardMemberRow& row, const Json& queue, bool can_act, std::optional<LiveCallAction>& action,
                         float right, const CardMetrics& mx);
// "⏸ Παύση" for a member at work, "▶ Συνέχεια" for a paused one.
void member_pause_button(bool paused, std::optional<LiveCallAction>& action, const Json& queue, const Json& member);
