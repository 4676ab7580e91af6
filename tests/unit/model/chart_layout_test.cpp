// The report chart apart from drawing: kinds, value range, sizes, bars, axis texts and the tooltip.
#include "model/chart_layout.h"
#include "test_literals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace {

// The series lengths are taken as given, so a test can pass a series shorter or longer than the
// labels. The id is a fixed "t"; tests that depend on ids overwrite it afterwards.
Chart make_chart(std::vector<std::string> labels, std::vector<double> ans, std::vector<double> un,
                 bool horizontal = false, bool single = false) {
  Chart c;
  c.id = "t";
  c.title = "Τίτλος";
  c.labels = std::move(labels);
  c.answered = std::move(ans);
  c.unanswered = std::move(un);
  c.horizontal = horizontal;
  c.single = single;
  return c;
}

// Three categories, answered [5, 0, 2], unanswered [1, 3, 0].
Chart example(bool horizontal = false) { return make_chart({"a", "b", "c"}, {5, 0, 2}, {1, 3, 0}, horizontal); }
}  // namespace

// A chart counts as single either because its unanswered series is empty or because the flag is
// set, even with unanswered values present. chart_kind_count takes single first and horizontal
// second: lines drop out for horizontal charts, side by side drops out for single ones, which
// leaves 3, 2, 2 and 1 kinds.
TEST(ChartShape, SingleAndKindCount) {
  EXPECT_FALSE(chart_is_single(example()));
  EXPECT_TRUE(chart_is_single(make_chart({"a"}, {1}, {})));
  EXPECT_TRUE(chart_is_single(make_chart({"a"}, {1}, {2}, false, true)));
  EXPECT_EQ(chart_kind_count(false, false), 3u);
  EXPECT_EQ(chart_kind_count(false, true), 2u);
  EXPECT_EQ(chart_kind_count(true, false), 2u);
  EXPECT_EQ(chart_kind_count(true, true), 1u);
}

// Takes a setting's text through parse_chart_kind and then resolve_chart_kind, with no remembered
// kind, for each pairing of single and horizontal. The start value is a position that gets limited
// to the kinds offered: 2 stays 2 among three kinds and becomes 1 among the two of a horizontal
// chart. A single vertical chart offers kinds 0 and 2, so any start above 0 gives 2 there.
TEST(ChartKind, StartValueOverTheFourShapes) {
  struct Case {
    // An empty optional stands for an unset variable, which is a different input from a variable
    // set to some text.
    std::optional<const char*> env;
    unsigned two_vertical, two_horizontal, single_vertical, single_horizontal;
  };
  // One leading plus sign and leading zeros are accepted, so "007" reads as 7 and is then limited.
  // The whole text has to be a number: "1.0" and "2 " fall back to 0 instead of being read as 1
  // and 2.
  const Case cases[] = {
      {std::nullopt, 0, 0, 0, 0},
      {"0", 0, 0, 0, 0},
      {"1", 1, 1, 2, 0},
      {"2", 2, 1, 2, 0},
      {"+1", 1, 1, 2, 0},
      {"-1", 0, 0, 0, 0},
      {"1.0", 0, 0, 0, 0},
      {"x", 0, 0, 0, 0},
      {"", 0, 0, 0, 0},
      {"+", 0, 0, 0, 0},
      {" 1", 0, 0, 0, 0},
      {"2 ", 0, 0, 0, 0},
      {"++1", 0, 0, 0, 0},
      {"007", 2, 1, 2, 0},
      {"18446744073709551615", 2, 1, 2, 0},  // the largest value: clamped
      {"18446744073709551616", 0, 0, 0, 0},  // overflows
  };
  for (const auto& c : cases) {
    // The view points at a string literal from the table, so it stays valid for the whole loop
    // pass.
    std::optional<std::string_view> env;
    if (c.env) env = *c.env;
    std::uint64_t start = parse_chart_kind(env);
    // An empty optional has no text to print, so the failure message gets a word for it.
    std::string name = c.env ? *c.env : "(unset)";
    EXPECT_EQ(resolve_chart_kind(std::nullopt, start, false, chart_kind_count(false, false)), c.two_vertical) << name;
    EXPECT_EQ(resolve_chart_kind(std::nullopt, start, false, chart_kind_count(false, true)), c.two_horizontal) << name;
    EXPECT_EQ(resolve_chart_kind(std::nullopt, start, true, chart_kind_count(true, false)), c.single_vertical) << name;
    EXPECT_EQ(resolve_chart_kind(std::nullopt, start, true, chart_kind_count(true, true)), c.single_horizontal) << name;
  }
}

// The first argument is the remembered kind and the second the start value, which has no effect
// while something is remembered. The remembered kind still has to fit the chart at hand: 2 among
// two kinds with two series becomes 1, while for a single chart both 1 and 2 lead to lines, and
// with one kind on offer the result is 0.
TEST(ChartKind, RememberedKindWinsOverTheStartValue) {
  EXPECT_EQ(resolve_chart_kind(0u, 2, false, 3), 0u);
  EXPECT_EQ(resolve_chart_kind(2u, 0, false, 3), 2u);
  EXPECT_EQ(resolve_chart_kind(2u, 0, false, 2), 1u);  // a horizontal chart with a line remembered elsewhere
  EXPECT_EQ(resolve_chart_kind(2u, 0, true, 2), 2u);
  EXPECT_EQ(resolve_chart_kind(1u, 0, true, 2), 2u);
  EXPECT_EQ(resolve_chart_kind(2u, 0, true, 1), 0u);
}

// kind_of looks up the chart's id in the memory and falls back to the start value passed in; keep
// stores a choice under that id. Labels, values and the number of series play no part in the
// lookup, though the kind found still passes through the limits of the chart asked about.
TEST(ChartKind, MemoryByChartIdAlone) {
  ChartKindMemory memory;
  Chart hourly = example();
  hourly.id = "hourly";
  EXPECT_EQ(memory.kind_of(hourly, 0), 0u);
  // Asking does not store anything: had the call above kept its 0, this one would give 0 instead
  // of 1.
  EXPECT_EQ(memory.kind_of(hourly, 1), 1u);  // nothing kept yet: the start value
  memory.keep(hourly, kChartLines);
  EXPECT_EQ(memory.find("hourly"), 2u);
  // Another page's chart of the same id shows the choice, whatever the start value.
  Chart other = make_chart({"08", "09"}, {3, 4}, {1, 0});
  other.id = "hourly";
  EXPECT_EQ(memory.kind_of(other, 0), 2u);
  Chart single = make_chart({"08"}, {3}, {});
  single.id = "hourly";
  EXPECT_EQ(memory.kind_of(single, 0), 2u);
  // Another id keeps its own.
  Chart daily = example();
  daily.id = "daily";
  EXPECT_EQ(memory.kind_of(daily, 1), 1u);
  memory.keep(daily, kChartStacked);
  // Kind 0 is stored like any other choice, so find returns 0 here and not an empty optional.
  EXPECT_EQ(memory.find("daily"), 0u);
  EXPECT_EQ(memory.find("hourly"), 2u);
  // A horizontal single chart offers no choice and keeps nothing.
  Chart agents = make_chart({"101"}, {7}, {}, true, true);
  agents.id = "agents";
  // The call is ignored and not stored as 0, as the empty result of find shows. The start value 2
  // below is cut to 0 because this chart has one kind.
  memory.keep(agents, kChartStacked);
  EXPECT_EQ(memory.find("agents"), std::nullopt);
  EXPECT_EQ(memory.kind_of(agents, 2), 0u);
}

// The first argument is the kind count, the second whether the chart is single. Two kinds mean {0,
// 1} for two series but {0, 2} for one, so a position in the list is not the kind itself. With a
// single series the label for lines is in the singular, and the stacked label becomes plain
// columns.
TEST(ChartKind, ChoicesAndLabels) {
  EXPECT_EQ(chart_kind_choices(3, false), (std::vector<unsigned>{0, 1, 2}));
  EXPECT_EQ(chart_kind_choices(2, false), (std::vector<unsigned>{0, 1}));
  EXPECT_EQ(chart_kind_choices(2, true), (std::vector<unsigned>{0, 2}));
  EXPECT_EQ(chart_kind_choices(1, true), (std::vector<unsigned>{0}));
  EXPECT_EQ(chart_kind_label(0, false), "Στοιβαγμένες στήλες");
  EXPECT_EQ(chart_kind_label(1, false), "Στήλες δίπλα-δίπλα");
  EXPECT_EQ(chart_kind_label(2, false), "Γραμμές");
  EXPECT_EQ(chart_kind_label(0, true), "Στήλες");
  EXPECT_EQ(chart_kind_label(2, true), "Γραμμή");
}

// In a chart of one series the answered values are named as calls, since nothing sets them apart
// from unanswered ones. The legend lists the total for lines alone, where it is drawn as a line of
// its own, and stays empty for one series.
TEST(ChartSeries, ColoursNamesAndLegend) {
  EXPECT_EQ(chart_series_color(ChartSeries::Answered), (Rgb{42, 120, 214}));
  EXPECT_EQ(chart_series_color(ChartSeries::Unanswered), (Rgb{235, 104, 52}));
  EXPECT_EQ(chart_series_color(ChartSeries::Total), (Rgb{82, 81, 78}));
  EXPECT_EQ(chart_series_name(ChartSeries::Answered), "Απαντήθηκαν");
  EXPECT_EQ(chart_series_name(ChartSeries::Answered, true), "Κλήσεις");
  EXPECT_EQ(chart_series_name(ChartSeries::Unanswered), "Αναπάντητες");
  EXPECT_EQ(chart_series_name(ChartSeries::Total), "Σύνολο");
  using S = ChartSeries;
  EXPECT_EQ(chart_legend(false, 0), (std::vector<S>{S::Answered, S::Unanswered}));
  EXPECT_EQ(chart_legend(false, 1), (std::vector<S>{S::Answered, S::Unanswered}));
  EXPECT_EQ(chart_legend(false, 2), (std::vector<S>{S::Answered, S::Unanswered, S::Total}));
  EXPECT_TRUE(chart_legend(true, 0).empty());
  EXPECT_TRUE(chart_legend(true, 2).empty());
}

// Totals have the length of the answered series: the example gives 5+1, 0+3 and 2+0.
TEST(ChartValues, TotalsAndMaximum) {
  EXPECT_EQ(chart_totals(example()), (std::vector<double>{6, 3, 2}));
  // A shorter unanswered series counts as 0; a longer one adds nothing past the answered.
  EXPECT_EQ(chart_totals(make_chart({"a", "b"}, {4, 5}, {1})), (std::vector<double>{5, 5}));
  EXPECT_EQ(chart_totals(make_chart({"a"}, {4}, {1, 9})), (std::vector<double>{5}));
  // Stacked bars and lines reach up to the largest total, 5+1=6. Side by side, the largest value
  // of either series counts, which is 5 here and the unanswered 9 in the case further down.
  EXPECT_DOUBLE_EQ(chart_value_max(example(), 0), 6);
  EXPECT_DOUBLE_EQ(chart_value_max(example(), 1), 5);
  EXPECT_DOUBLE_EQ(chart_value_max(example(), 2), 6);
  EXPECT_DOUBLE_EQ(chart_value_max(make_chart({"a"}, {1}, {9}), 1), 9);
  // NaN is skipped, so one undefined value does not spoil the maximum, and the result does not go
  // below 0 even if all values are negative.
  EXPECT_DOUBLE_EQ(chart_value_max(make_chart({"a", "b"}, {kNaN, 3}, {}), 0), 3);
  EXPECT_DOUBLE_EQ(chart_value_max(make_chart({"a"}, {-4}, {}), 0), 0);
}

// The value axis leaves 8% above the maximum: 6 becomes 6.48 and 5 becomes 5.4. The category axis
// runs from half a step before position 0 to half a step past position 2, or 0.6 when horizontal.
// Lines have no horizontal case because that shape does not offer them.
TEST(ChartBounds, ThePartsOfTheExample) {
  struct Case {
    unsigned kind;
    bool horizontal;
    ChartRange category, value;
  };
  const Case cases[] = {
      {0, false, {-0.5, 2.5}, {0, 6.48}}, {1, false, {-0.5, 2.5}, {0, 5.4}}, {2, false, {-0.5, 2.5}, {0, 6.48}},
      {0, true, {-0.6, 2.6}, {0, 6.48}},  {1, true, {-0.6, 2.6}, {0, 5.4}},
  };
  for (const auto& c : cases) {
    // The last argument says whether the chart is single; the example has two series.
    ChartBounds b = chart_bounds(example(c.horizontal), c.kind, false);
    EXPECT_DOUBLE_EQ(b.category.lo, c.category.lo) << c.kind << c.horizontal;
    EXPECT_DOUBLE_EQ(b.category.hi, c.category.hi) << c.kind << c.horizontal;
    EXPECT_DOUBLE_EQ(b.value.lo, c.value.lo) << c.kind << c.horizontal;
    EXPECT_DOUBLE_EQ(b.value.hi, c.value.hi) << c.kind << c.horizontal;
  }
}

TEST(ChartBounds, TakeInWhatIsDrawnBeyond) {
  // Values beyond the last label reach further along the category axis.
  ChartBounds v = chart_bounds(make_chart({"a"}, {1, 2, 3}, {}), 0, true);
  EXPECT_DOUBLE_EQ(v.category.lo, -0.5);
  EXPECT_DOUBLE_EQ(v.category.hi, 2 + kChartBarWidth / 2);
  // Horizontal positions count down from the label count: with one label, value 1 sits at 1-1-1 =
  // -1, and the range has to start at the lower edge of that bar.
  ChartBounds h = chart_bounds(make_chart({"a"}, {1, 2}, {}, true, true), 0, true);
  EXPECT_DOUBLE_EQ(h.category.lo, -1 - kChartBarWidth / 2);  // below position 0
  EXPECT_DOUBLE_EQ(h.category.hi, 0.6);
  // A negative value reaches below 0; nothing at all opens to 0..1.
  EXPECT_DOUBLE_EQ(chart_bounds(make_chart({"a"}, {-2}, {}), 0, true).value.lo, -2);
  // With all values 0 the axis would run from 0 to 0, a range with no length to scale by, so its
  // upper end becomes 1.
  ChartBounds zero = chart_bounds(make_chart({"a", "b"}, {0, 0}, {0, 0}), 0, false);
  EXPECT_DOUBLE_EQ(zero.value.lo, 0);
  EXPECT_DOUBLE_EQ(zero.value.hi, 1);
}

// A vertical chart has the same height for any number of categories. The horizontal figures fit 24
// per category plus 40, with a floor of 120: 10 gives 280, 4 gives 136, and 3 would give 112 and
// is raised.
TEST(ChartSize, PlotHeights) {
  EXPECT_EQ(chart_plot_height(false, 3), 230);
  EXPECT_EQ(chart_plot_height(false, 300), 230);
  EXPECT_EQ(chart_plot_height(true, 10), 280);
  EXPECT_EQ(chart_plot_height(true, 3), 120);
  EXPECT_EQ(chart_plot_height(true, 4), 136);
  EXPECT_EQ(chart_plot_height(true, 0), 120);
}

// chart_bars serves the bar kinds and chart_lines the line kind. Asking for the bars of kind 2 or
// the lines of kind 0 gives an empty list, so a caller can use both without checking the kind
// first.
TEST(ChartBars, StackedSideBySideAndLines) {
  using S = ChartSeries;
  auto bars = chart_bars(example(), 0, false);
  ASSERT_EQ(bars.size(), 6u);
  // Answered first, then the unanswered bars on top of them.
  const double tops[] = {5, 0, 2, 6, 3, 2};
  // The first three bars are the answered ones and the next three the unanswered, so k % 3 is the
  // category in both halves.
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(bars[k].series, k < 3 ? S::Answered : S::Unanswered);
    EXPECT_DOUBLE_EQ(bars[k].position, static_cast<double>(k % 3));
    EXPECT_DOUBLE_EQ(bars[k].width, 0.62);
    EXPECT_DOUBLE_EQ(bars[k].base + bars[k].value, tops[k]) << k;
  }
  auto side = chart_bars(example(), 1, false);
  ASSERT_EQ(side.size(), 6u);
  // Bars 1 and 4 are the two series of category b. Their centres lie 0.34 apart and each is 0.32
  // wide, which leaves a gap of 0.02 between them. Both start at 0, since nothing is stacked.
  EXPECT_DOUBLE_EQ(side[1].position, 1 - 0.17);
  EXPECT_DOUBLE_EQ(side[4].position, 1 + 0.17);
  EXPECT_DOUBLE_EQ(side[4].base, 0);
  EXPECT_DOUBLE_EQ(side[4].width, 0.32);
  // Horizontal: category i at n-1-i.
  auto h = chart_bars(example(true), 0, false);
  // Positions grow upwards in a horizontal chart, so the first category gets the highest, 3-1-0 =
  // 2, and is read from the top.
  EXPECT_DOUBLE_EQ(h[0].position, 2);
  EXPECT_DOUBLE_EQ(h[2].position, 0);
  // A single chart draws only the answered bars; an unanswered bar without a partner starts at 0.
  EXPECT_EQ(chart_bars(make_chart({"a"}, {1}, {2}, false, true), 0, true).size(), 1u);
  // The second category has an unanswered value but no answered one, so its bar has nothing to
  // stand on.
  auto lone = chart_bars(make_chart({"a", "b"}, {1}, {2, 3}), 0, false);
  EXPECT_DOUBLE_EQ(lone.back().base, 0);
  EXPECT_TRUE(chart_bars(example(), 2, false).empty());
  // Lines: totals, answered, unanswered; only the answered line when single.
  auto lines = chart_lines(example(), 2, false);
  // The order of the lines is part of the result: the total comes first, unlike in the legend,
  // where it comes last.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].series, S::Total);
  EXPECT_EQ(lines[0].values, (std::vector<double>{6, 3, 2}));
  EXPECT_EQ(lines[1].series, S::Answered);
  EXPECT_EQ(lines[2].series, S::Unanswered);
  auto one = chart_lines(make_chart({"a"}, {7}, {}), 2, true);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].series, S::Answered);
  EXPECT_EQ(one[0].values, (std::vector<double>{7}));
  EXPECT_TRUE(chart_lines(example(), 0, false).empty());
}

// Maps values to the screen and back. Screen y grows downwards while plot values grow upwards, so
// the vertical direction is flipped in both mappings.
TEST(ChartGeometry, ScreenAndPlotCoordinates) {
  // The area is 300 wide and 200 high, for 3 units of category and 10 of value: 100 per category
  // and 20 per unit. Category 1 lies 1.5 units from the left edge, at 100+150 = 250, and value 5
  // at 250-100 = 150.
  ChartFrame v{{100, 50, 400, 250}, {{-0.5, 2.5}, {0, 10}}, false};
  ChartPoint p = chart_to_screen(v, 1, 5);
  EXPECT_FLOAT_EQ(p.x, 250);
  EXPECT_FLOAT_EQ(p.y, 150);
  ChartCoord back = chart_to_plot(v, {250, 150});
  EXPECT_NEAR(back.category, 1, 1e-9);
  EXPECT_NEAR(back.value, 5, 1e-9);
  // The bar runs from value 0 to 10, the full height of the area. y0 is the upper edge, so the
  // bar's top is the smaller number.
  ChartRect bar = chart_bar_rect(v, {ChartSeries::Answered, 0, 0.62, 0, 10});
  EXPECT_FLOAT_EQ(bar.y0, 50);
  EXPECT_FLOAT_EQ(bar.y1, 250);
  EXPECT_NEAR(bar.width(), 0.62 * 100, 1e-3);
  // Horizontal: the value runs to the right, the category upwards.
  ChartFrame h{{0, 0, 200, 100}, {{-0.6, 1.4}, {0, 4}}, true};
  ChartPoint q = chart_to_screen(h, 1.4, 2);
  EXPECT_FLOAT_EQ(q.x, 100);
  EXPECT_FLOAT_EQ(q.y, 0);
  EXPECT_NEAR(chart_to_plot(h, {100, 100}).category, -0.6, 1e-9);
  EXPECT_DOUBLE_EQ(chart_category_scale(h), 50);
  EXPECT_DOUBLE_EQ(chart_value_scale(h), 50);
  // The left axis takes 40 off the left side, 10+40 = 50, and the bottom axis 22 off the lower
  // one, 250-22 = 228. The top and right sides lose fixed margins.
  EXPECT_EQ(chart_plot_area({10, 20, 510, 250}, 40, 22),
            (ChartRect{50, 20 + kChartTopMargin, 510 - kChartRightMargin, 228}));
  // The arguments are the text width and the width available. The axis takes the text plus a gap
  // on both sides, but at most half the available width and at least 220. The minimum wins when
  // the two collide: half of 300 is 150, yet the result is 220.
  EXPECT_EQ(chart_category_axis_width(100, 1000), 220);
  EXPECT_EQ(chart_category_axis_width(300, 1000), 300 + 2 * kChartAxisGap);
  EXPECT_EQ(chart_category_axis_width(700, 1000), 500);
  EXPECT_EQ(chart_category_axis_width(700, 300), 220);
}

// An axis mark may fall between categories or slightly off a position through rounding. It gets a
// label if it is very near a whole position that exists: 2.0000005 counts as 2, while 1.00001 and
// 0.5 give nothing. The reversed form reads the labels from the end, as horizontal charts need.
TEST(ChartAxis, CategoryTexts) {
  const std::vector<std::string> labels{"a", "b", "c"};
  struct Case {
    double x;
    const char* forward;
    const char* reversed;
  };
  const Case cases[] = {
      {0, "a", "c"},     {1, "b", "b"}, {2, "c", "a"}, {2.0000005, "c", "a"},  {0.5, "", ""},
      {1.00001, "", ""}, {-1, "", ""},  {3, "", ""},   {-0.0000001, "a", "c"}, {kNaN, "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(category_label(labels, c.x), c.forward) << c.x;
    EXPECT_EQ(category_label_rev(labels, c.x), c.reversed) << c.x;
  }
  // Marks whose text comes out empty are dropped, so six marks leave three texts.
  EXPECT_EQ(chart_category_texts(labels, {-1, 0, 0.5, 1, 2, 3}, false),
            (std::vector<ChartAxisText>{{0, "a"}, {1, "b"}, {2, "c"}}));
  EXPECT_EQ(chart_category_texts(labels, {0, 2}, true), (std::vector<ChartAxisText>{{0, "c"}, {2, "a"}}));
}

// Whole counts from 0 upwards get a text; fractions, negatives and NaN get an empty one. Negative
// zero loses its sign, and large numbers are written out without grouping or an exponent, unlike
// the tooltip's grouped counts.
TEST(ChartAxis, ValueTexts) {
  struct Case {
    double v;
    const char* text;
  };
  const Case cases[] = {{0, "0"},
                        {-0.0, "0"},
                        {5, "5"},
                        {1000, "1000"},
                        {1500, "1500"},
                        {1234567, "1234567"},
                        {2.5, ""},
                        {-1, ""},
                        {0.2, ""},
                        {kNaN, ""},
                        {1e15, "1000000000000000"}};
  for (const auto& c : cases) EXPECT_EQ(count_axis_label(c.v), c.text) << c.v;
  EXPECT_EQ(chart_value_texts({-1, 0, 0.5, 1}), (std::vector<ChartAxisText>{{0, "0"}, {1, "1"}}));
}

// Both mark functions take the range, the pixels per unit and the least distance in pixels between
// marks. They choose the smallest allowed step that keeps this distance and place marks at its
// multiples inside the range.
TEST(ChartAxis, Marks) {
  // Category marks of vertical charts: steps of 1, 5 or 10 by the room per category.
  EXPECT_EQ(grid_steps({-0.5, 4.5}, 60, 40), (std::vector<double>{0, 1, 2, 3, 4}));
  // Step 1 leaves 20 pixels, less than the 40 needed, and step 5 leaves 100. At 5 pixels per
  // category step 5 leaves 25, so the next case moves on to 10.
  EXPECT_EQ(grid_steps({-0.5, 23.5}, 20, 40), (std::vector<double>{0, 5, 10, 15, 20}));
  EXPECT_EQ(grid_steps({-0.5, 30.5}, 5, 40), (std::vector<double>{0, 10, 20, 30}));
  EXPECT_EQ(grid_steps({-0.5, 30.5}, 2, 40), (std::vector<double>{0, 10, 20, 30}));  // 10 at most
  // The ordinary marks: 1, 2, 5, 10, 20, ... by the room per unit.
  EXPECT_EQ(default_marks({0, 6.48}, 30, 28), (std::vector<double>{0, 1, 2, 3, 4, 5, 6}));
  // Step 1 leaves 20 pixels, under 28, and step 2 leaves 40. At 0.2 pixels per unit the search
  // goes on to 200, as 100 leaves just 20.
  EXPECT_EQ(default_marks({0, 6.48}, 20, 28), (std::vector<double>{0, 2, 4, 6}));
  EXPECT_EQ(default_marks({0, 108}, 2, 28), (std::vector<double>{0, 20, 40, 60, 80, 100}));
  EXPECT_EQ(default_marks({0, 1300}, 0.2, 28), (std::vector<double>{0, 200, 400, 600, 800, 1000, 1200}));
  // Marks are multiples of the step, so the first is -2 and not the range's own start.
  EXPECT_EQ(default_marks({-2.5, 2.5}, 40, 28), (std::vector<double>{-2, -1, 0, 1, 2}));
  // With a scale of 0 no step would ever give enough room, so there are no marks at all.
  EXPECT_TRUE(default_marks({0, 1}, 0, 28).empty());
  // Texts that would run into the previous one drawn are left out.
  EXPECT_EQ(chart_spaced_texts({{0, 30}, {20, 50}, {40, 70}, {70, 90}}, 6), (std::vector<std::size_t>{0, 2}));
  EXPECT_EQ(chart_spaced_texts({{0, 10}, {16, 20}}, 6), (std::vector<std::size_t>{0, 1}));
}

// The pointer's category coordinate is rounded to the nearest position, halves away from zero. So
// 0.5 belongs to category 1, while -0.5 and 2.5 round to -1 and 3, outside the three categories.
// In a horizontal chart the position is then turned round: 2.2 rounds to 2, which is index 0.
TEST(ChartTooltip, IndexFromThePointer) {
  struct Case {
    double coord;
    bool horizontal;
    std::optional<std::size_t> index;
  };
  const Case cases[] = {
      {0, false, 0},    {0.49, false, 0}, {0.5, false, 1},   {1.2, false, 1}, {2.49, false, 2},
      {2.5, false, {}}, {-0.4, false, 0}, {-0.5, false, {}}, {-3, false, {}}, {kNaN, false, {}},
      {0, true, 2},     {1.3, true, 1},   {2.2, true, 0},    {2.6, true, {}}, {-0.6, true, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(chart_tooltip_index(c.coord, 3, c.horizontal), c.index) << c.coord << c.horizontal;
  EXPECT_EQ(chart_tooltip_index(0, 0, false), std::nullopt);
}

// With two series the tooltip fills rows and leaves line empty; with one series it is the other
// way round. The two series rows carry a colour swatch, while the sum and the share have none.
TEST(ChartTooltip, Rows) {
  ChartTooltip t = chart_tooltip(example(), 1, false);
  EXPECT_EQ(t.title, "b");
  EXPECT_TRUE(t.line.empty());
  ASSERT_EQ(t.rows.size(), 4u);
  EXPECT_EQ(t.rows[0].swatch, ChartSeries::Answered);
  EXPECT_EQ(t.rows[0].name, "Απαντήθηκαν");
  EXPECT_EQ(t.rows[0].value, "0");
  EXPECT_EQ(t.rows[1].swatch, ChartSeries::Unanswered);
  EXPECT_EQ(t.rows[1].name, "Αναπάντητες");
  EXPECT_EQ(t.rows[1].value, "3");
  EXPECT_EQ(t.rows[2].swatch, std::nullopt);
  EXPECT_EQ(t.rows[2].name, "Σύνολο");
  EXPECT_EQ(t.rows[2].value, "3");
  EXPECT_EQ(t.rows[3].swatch, std::nullopt);
  EXPECT_EQ(t.rows[3].name, "% απάντ.");
  EXPECT_EQ(t.rows[3].value, "0,0%");
  // Counts are grouped; a sum of 0 has no share; a shorter series reads 0.
  ChartTooltip big = chart_tooltip(make_chart({"x", "y"}, {1234, 0}, {766}), 0, false);
  EXPECT_EQ(big.rows[0].value, "1.234");
  EXPECT_EQ(big.rows[2].value, "2.000");
  EXPECT_EQ(big.rows[3].value, "61,7%");
  // The unanswered series has no second value, so it reads 0, and the sum is 0 as well. The share
  // would be 0 divided by 0 and shows a dash instead.
  ChartTooltip none = chart_tooltip(make_chart({"x", "y"}, {1234, 0}, {766}), 1, false);
  EXPECT_EQ(none.rows[1].value, "0");
  EXPECT_EQ(none.rows[3].value, "–");
  // One series: a single line.
  ChartTooltip one = chart_tooltip(make_chart({"101 - Μαρία"}, {7}, {}, true, true), 0, true);
  EXPECT_EQ(one.title, "101 - Μαρία");
  EXPECT_EQ(one.line, "Κλήσεις: 7");
  EXPECT_TRUE(one.rows.empty());
  // Index 1 has a label but no answered value, which reads as 0.
  EXPECT_EQ(chart_tooltip(make_chart({"a", "b"}, {1500}, {}), 1, true).line, "Κλήσεις: 0");
}

TEST(ChartHeader, TheChooserStaysWholeAtTheRowsEnd) {
  // A title 300 wide ("Κίνηση…" 70 the least of it), a legend 260 wide, the chooser 170.
  struct Case {
    float row, title, legend, chooser;
    float title_w, legend_x;
    bool legend_below;
    float chooser_x;
  };
  // First case: the legend starts at 300+16 = 316, ends at 576, and the chooser follows at 588 and
  // ends at 758, hence the exact fit at 758. At 700 the places are worked out from the right:
  // chooser 530, legend 530-12-260 = 258, title 258-16 = 242. At 527 the title would be left with
  // 69, below its least of 70, so the legend moves down.
  const Case cases[] = {
      // Everything fits: left to right, 16 after the title, 12 before the chooser.
      {800, 300, 260, 170, 300, 316, false, 588},
      {758, 300, 260, 170, 300, 316, false, 588},  // exactly
      // Short of room: the chooser at the end, the title cut before the legend.
      {700, 300, 260, 170, 242, 258, false, 530},
      {528, 300, 260, 170, 70, 86, false, 358},  // the title's least exactly
      // Less than that beside the legend: the legend below, the title up to the chooser.
      {527, 300, 260, 170, 300, 0, true, 357},
      {400, 300, 260, 170, 214, 0, true, 230},
      // No legend (one series): the title gives way to the chooser alone.
      {400, 300, 0, 170, 214, 316, false, 230},
      {600, 300, 0, 170, 300, 316, false, 316},
      // No chooser (a horizontal chart of one series): the title cut at the row's end.
      {250, 300, 0, 0, 250, 266, false, 250},
  };
  for (const Case& c : cases) {
    const ChartHeaderRow r = chart_header_row(
        {.row = c.row, .title = c.title, .title_least = 70, .legend = c.legend, .chooser = c.chooser});
    const std::string what = std::to_string(c.row) + " " + std::to_string(c.legend) + " " + std::to_string(c.chooser);
    EXPECT_FLOAT_EQ(r.title_w, c.title_w) << what;
    EXPECT_EQ(r.legend_below, c.legend_below) << what;
    // Where the legend is absent or below, the table's legend_x is a filler and is not compared.
    if (c.legend > 0 && !c.legend_below) {
      EXPECT_FLOAT_EQ(r.legend_x, c.legend_x) << what;
    }
    EXPECT_FLOAT_EQ(r.chooser_x, c.chooser_x) << what;
  }
  // At every width, whatever the texts: the chooser whole inside the row, nothing on its line
  // running into it, the title never wider than itself.
  for (float row = 300; row <= 1800; row += 3)
    for (float title : {0.0f, 120.0f, 400.0f, 1500.0f})
      for (float legend : {0.0f, 180.0f, 280.0f}) {
        const ChartHeaderRow r =
            chart_header_row({.row = row, .title = title, .title_least = std::min(title, 70.0f), .legend = legend,
                              .chooser = 170});
        const std::string what = std::to_string(row) + " " + std::to_string(title) + " " + std::to_string(legend);
        EXPECT_GE(r.chooser_x, 0) << what;
        EXPECT_LE(r.chooser_x + 170, row + 0.01f) << what;
        EXPECT_LE(r.title_w, title) << what;
        // The end of whatever stands left of the chooser on its line, gap included: the legend
        // plus 12 if it is there, otherwise the title plus 16.
        const float before_chooser = legend > 0 && !r.legend_below ? r.legend_x + legend + 12 : r.title_w + 16;
        EXPECT_LE(before_chooser, r.chooser_x + 0.01f) << what;
        if (legend > 0 && !r.legend_below) {
          EXPECT_FLOAT_EQ(r.legend_x, r.title_w + 16) << what;
        }
        if (r.legend_below) {
          // The left side is the width the title would have kept beside the legend. The legend may
          // go below just when that is less than the title's least.
          EXPECT_LT(r.chooser_x - 12 - legend - 16, std::min(title, 70.0f)) << what;
        }
        // A title may be cut just when the chooser already ends at the row's edge, so no width is
        // left unused while text is missing.
        if (r.title_w < title) {
          EXPECT_FLOAT_EQ(r.chooser_x + 170, row) << what;
        }
      }
}
