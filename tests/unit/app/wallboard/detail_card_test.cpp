// The wallboard's detail cards: header, sections, colours, service level and cell size.
#include <gtest/gtest.h>

#include "app/wallboard/detail_card.h"

namespace {
QueueSummary summary(double n, double sl) {
  QueueSummary s;
  s.n = n;
  s.sl = sl;
  return s;
}
}  // namespace

TEST(WallboardCard, ServiceLevel) {
  struct Case {
    double n, sl;
    const char* text;
    Rgb color;
  };
  const Case cases[] = {
      {0, 0, "–", wb_color::white},     {0, 5, "–", wb_color::white},    {20, 17, "85%", wb_color::white},
      {20, 16, "80%", wb_color::white}, {20, 15, "75%", wb_color::orange}, {20, 11, "55%", wb_color::red},
      {3, 2, "67%", wb_color::orange},  {40, 24, "60%", wb_color::orange}, {1, 0, "0%", wb_color::red},
  };
  for (const auto& c : cases) {
    QueueSummary s = summary(c.n, c.sl);
    EXPECT_EQ(service_level_text(s), c.text) << c.sl << "/" << c.n;
    EXPECT_EQ(service_level_color(s), c.color) << c.sl << "/" << c.n;
  }
}

TEST(WallboardCard, HeaderAndSections) {
  QueueSummary s = queue_summary_from_json(Json::parse(R"({"queue": "600", "name": "Πωλήσεις", "waiting": 1234,
    "max_wait": 61, "members": [{"state": "busy"}, {"state": "idle", "paused": true}, {"state": "hold"}],
    "today": {"ans": 1500, "un": 2, "n": 20, "sl": 11}})"), 0);
  EXPECT_EQ(card_header_text(s), "ΤΜΗΜΑ 600 - ΠΩΛΗΣΕΙΣ");
  auto sections = card_sections(s);
  ASSERT_EQ(sections.size(), 3u);
  struct Item {
    const char* caption;
    const char* value;
    Rgb color;
  };
  const std::vector<std::vector<Item>> expected = {
      {{"Καλούντες", "1.234", wb_color::red}, {"Μέγ. αναμονή", "1:01", wb_color::red}},
      {{"Συνδεδεμένοι", "3", wb_color::white},
       {"Διαθέσιμοι", "0", wb_color::orange},
       {"Σε κλήση / παύση", "2 / 1", wb_color::white}},
      {{"Απαντημένες", "1.500", wb_color::white},
       {"Αναπάντητες", "2", wb_color::orange},
       {"SLA ≤ 20″", "55%", wb_color::red}},
  };
  const char* titles[] = {"Κλήσεις σε αναμονή", "Agents", "Σήμερα"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(sections[i].title, titles[i]);
    ASSERT_EQ(sections[i].items.size(), expected[i].size());
    for (std::size_t j = 0; j < expected[i].size(); ++j) {
      EXPECT_EQ(sections[i].items[j].caption, expected[i][j].caption);
      EXPECT_EQ(sections[i].items[j].value, expected[i][j].value) << expected[i][j].caption;
      EXPECT_EQ(sections[i].items[j].color, expected[i][j].color) << expected[i][j].caption;
    }
  }

  // Nobody online: no available agent is no warning. Nobody waiting: white figures.
  QueueSummary quiet = queue_summary_from_json(Json::parse(R"({"queue": "7", "waiting": 0, "max_wait": 99,
    "members": [{"state": "unavailable"}], "today": {"sl_secs": 45}})"), 3);
  sections = card_sections(quiet);
  EXPECT_EQ(sections[0].items[0].color, wb_color::white);
  EXPECT_EQ(sections[0].items[1].value, "0:00");
  EXPECT_EQ(sections[1].items[1].color, wb_color::white);
  EXPECT_EQ(sections[2].items[1].color, wb_color::white);
  EXPECT_EQ(sections[2].items[2].caption, "SLA ≤ 45″");
  EXPECT_EQ(sections[2].items[2].value, "–");
  EXPECT_EQ(card_header_text(quiet), "ΤΜΗΜΑ 7");
  // An accented, mixed-case name.
  quiet.title = "601 - Τεχνική υποστήριξη";
  EXPECT_EQ(card_header_text(quiet), "ΤΜΗΜΑ 601 - ΤΕΧΝΙΚΗ ΥΠΟΣΤΗΡΙΞΗ");
}

TEST(WallboardCard, CellSize) {
  EXPECT_FLOAT_EQ(card_cell_width(900), 103.25f);
  EXPECT_FLOAT_EQ(card_cell_width(700), 90.0f);  // (700 - 74) / 8 is 78.25
  EXPECT_FLOAT_EQ(card_section_width(3, 90), 282);
  EXPECT_FLOAT_EQ(card_section_width(2, 90), 186);
  // Eight cells, their gaps and the sections' gaps need 786 at the narrowest.
  EXPECT_FLOAT_EQ(card_section_width(2, 90) + 2 * card_section_width(3, 90) + 2 * CARD_SECTION_GAP, 786);
  EXPECT_NEAR(card_value_size(), 28.12, 1e-4);
}

TEST(WallboardCard, SectionsThatDoNotFitTakeTheNextLine) {
  // The groups are 2, 3 and 3 cells: at the narrowest cells 186, 282 and 282 wide, 18 apart.
  const std::vector<CardSection> sections = card_sections(QueueSummary{});
  using Lines = std::vector<std::vector<std::size_t>>;
  struct Case {
    float body_w;
    Lines lines;
  };
  const Case cases[] = {
      {900, {{0, 1, 2}}},    // cells of 103.25: the eight fill the body
      {794, {{0, 1, 2}}},    // the narrowest cells, 786 in all, fit
      {785, {{0, 1}, {2}}},  // one short of it: "Σήμερα" goes under the others
      {700, {{0, 1}, {2}}},
      {486, {{0, 1}, {2}}},  // 186 + 18 + 282 exactly
      {485, {{0}, {1}, {2}}},
      {200, {{0}, {1}, {2}}},  // narrower than a group: each on its own line still
  };
  for (const Case& c : cases) {
    const float cw = card_cell_width(c.body_w);
    const Lines lines = card_section_lines(sections, cw, c.body_w);
    EXPECT_EQ(lines, c.lines) << c.body_w;
    // What a line holds ends inside the body, unless it is one group wider than the body.
    for (const auto& line : lines) {
      float w = 0;
      for (std::size_t k = 0; k < line.size(); ++k)
        w += (k ? CARD_SECTION_GAP : 0) + card_section_width(sections[line[k]].items.size(), cw);
      if (line.size() > 1) {
        EXPECT_LE(w, c.body_w) << c.body_w;
      }
    }
  }
}
