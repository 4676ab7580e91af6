/*
 * Turns a department's summary into the texts and colours of its detailed card, and works out how
 * the card's sections fit a given width. The figures arrive already counted in QueueSummary, so
 * the code here only formats and colours them. For the layout, the cell width comes first, section
 * widths follow from it, and the line breaks follow from those.
 */
#include "app/wallboard/detail_card.h"

#include <algorithm>
#include <cstdio>

#include "model/format.h"

namespace {
// No decimals, as printf rounds them.
std::string whole(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f", v);
  return buf;
}
}  // namespace

std::string card_header_text(const QueueSummary& s) { return "ΤΜΗΜΑ " + upper_without_accents(s.title); }

std::string service_level_text(const QueueSummary& s) {
  if (s.n == 0) return "–";
  return whole(s.sl * 100 / s.n) + "%";
}

// The colour follows the exact percentage, the text the rounded one: 199 of 250 is 79.6, shown as
// "80%" but still orange.
Rgb service_level_color(const QueueSummary& s) {
  if (s.n == 0) return wb_color::white;
  double p = s.sl * 100 / s.n;
  if (p < 60) return wb_color::red;
  if (p < 80) return wb_color::orange;
  return wb_color::white;
}

std::vector<CardSection> card_sections(const QueueSummary& s) {
  Rgb wait = waiting_color(s);
  // Orange needs someone online with nobody free; a department with no online members stays white.
  Rgb available = s.members > 0 && s.available == 0 ? wb_color::orange : wb_color::white;
  return {
      {"Κλήσεις σε αναμονή", {{"Καλούντες", fmt_count(s.waiting), wait}, {"Μέγ. αναμονή", wait_text(s.max_wait), wait}}},
      {"Agents",
       {{"Συνδεδεμένοι", std::to_string(s.members), wb_color::white},
        {"Διαθέσιμοι", std::to_string(s.available), available},
        {"Σε κλήση / παύση", std::to_string(s.in_call) + " / " + std::to_string(s.paused), wb_color::white}}},
      {"Σήμερα",
       {{"Απαντημένες", fmt_count(s.ans), wb_color::white},
        {"Αναπάντητες", fmt_count(s.un), unanswered_color(s.un)},
        {"SLA ≤ " + whole(s.sl_secs) + "″", service_level_text(s), service_level_color(s)}}},
  };
}

// The 36 is two section gaps of 18 and the 30 is five cell gaps of 6, for sections of 2, 3 and 3
// cells; a change to the sections or gaps must be carried over here. A body of 1000 gives (1000 -
// 74) / 8 = 115.75.
float card_cell_width(float body_w) { return std::max((body_w - 36 - 30 - 8) / 8, 90.0f); }

float card_value_size() { return std::clamp(CARD_CELL_HEIGHT * 0.38f, 20.0f, 34.0f); }

float card_section_width(std::size_t items, float cell_w) {
  // Without this, items - 1 would wrap round to a huge unsigned number.
  if (items == 0) return 0;
  return static_cast<float>(items) * cell_w + static_cast<float>(items - 1) * CARD_CELL_GAP;
}

std::vector<std::vector<std::size_t>> card_section_lines(const std::vector<CardSection>& sections, float cell_w,
                                                         float body_w) {
  std::vector<std::vector<std::size_t>> lines;
  float end = 0;  // the right edge of the current line's last section
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const float w = card_section_width(sections[i].items.size(), cell_w);
    // The empty check comes first so that a section wider than the body still gets a line. With
    // cells of 90 the sections are 186, 282 and 282 wide: in a body of 500 the first two end at
    // 486 and the third starts a new line.
    if (lines.empty() || end + CARD_SECTION_GAP + w > body_w) {
      lines.push_back({i});
      end = w;
    } else {
      lines.back().push_back(i);
      end += CARD_SECTION_GAP + w;
    }
  }
  return lines;
}
