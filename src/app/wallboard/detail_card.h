// The detailed card of a department under the tiles: eight labelled figures in three
// groups, their colours, and the size of their cells.
#pragma once
#include <string>
#include <vector>

#include "app/wallboard/queue_summary.h"

struct CardItem {
  std::string caption;
  std::string value;
  Rgb color;
};
struct CardSection {
  std::string title;
  std::vector<CardItem> items;
};

// "ΤΜΗΜΑ " and the title in capitals without accents.
std::string card_header_text(const QueueSummary& s);
// Waiting now, the agents, today's totals with the service level.
std::vector<CardSection> card_sections(const QueueSummary& s);

// The service level of today: "–" without calls, else the rounded percentage.
std::string service_level_text(const QueueSummary& s);
// Red below 60 %, orange below 80 %, white from 80 % on and without calls.
Rgb service_level_color(const QueueSummary& s);

inline constexpr float CARD_CELL_HEIGHT = 74;
inline constexpr float CARD_SECTION_GAP = 18;
inline constexpr float CARD_CELL_GAP = 6;
// The width of one figure's cell for a card body `body_w` wide: the eight cells with their
// gaps fill the body, but never narrower than 90.
float card_cell_width(float body_w);
// The figure's text size for the fixed cell height.
float card_value_size();
// The width of a section of `items` cells.
float card_section_width(std::size_t items, float cell_w);
// The sections' lines in a body `body_w` wide: left to right, CARD_SECTION_GAP apart; a
// section that does not fit beside those before it starts the next line, so with the cells
// at their narrowest the card still lies whole inside the body. Each line lists its
// sections' indexes; a line holds at least one.
std::vector<std::vector<std::size_t>> card_section_lines(const std::vector<CardSection>& sections, float cell_w,
                                                         float body_w);
