// Table, block and KPI card layout apart from the drawing: widths from character counts,
// header arrows, heat levels and colours, alignment, colours of cells, numbering of tables
// across groups (the export's order), hidden titles, block spacing and text cut to a width.
#include <gtest/gtest.h>

#include "base/text_helpers.h"
#include "app/export/xlsx_workbook.h"
#include "model/sort.h"
#include "model/table_helpers.h"
#include "model/table_layout.h"

namespace {
// Sets text, kind and value independently, so a layout test can pair a text with a kind that the
// real cell helpers would not give it.
NewCell cell(std::string text, CellKind kind = CellKind::Text, double value = 0) {
  NewCell c;
  c.text = std::move(text);
  c.kind = kind;
  c.value = value;
  return c;
}

// The title is left empty, and totals, sort and first column width stay as new_table sets them.
// Tests that need others change them on the returned table.
Table table_of(std::vector<std::string> headers, std::vector<NewRow> rows, bool heat = false) {
  Table t = new_table("t", "", std::move(headers));
  t.rows = std::move(rows);
  t.heat = heat;
  return t;
}
}  // namespace

TEST(ColumnWidths, CheckValues) {
  // 11-character header, cells of at most 5: 9 × 8.2 + 18.
  Table a = table_of({"Τμήμα", "Αναπάντητες"}, {{cell("x"), cell("12345")}, {cell("y"), cell("1")}});
  // The header's 11 characters weigh as 9, while cell characters count in full: the five of
  // "12,5%" below give 5 × 8.2 + 18 = 59.
  EXPECT_FLOAT_EQ(column_widths(a)[1], 91.8f);
  // One-character header, widest cell a five-character percentage.
  Table b = table_of({"x", "%"}, {{cell("a"), cell("12,5%", CellKind::Percent)}});
  EXPECT_FLOAT_EQ(column_widths(b)[1], 59.0f);
  // One character everywhere: the floor, 40 in a heat map, 58 elsewhere.
  Table c = table_of({"x", "y"}, {{cell("a"), cell("1")}});
  // One character would need only 8.2 + 18 = 26.2, so the floor decides the width.
  EXPECT_FLOAT_EQ(column_widths(c)[1], 58.0f);
  c.heat = true;
  EXPECT_FLOAT_EQ(column_widths(c)[1], 40.0f);
  // A 40-character caller name (Greek: characters, not bytes).
  std::string name;
  for (int i = 0; i < 20; ++i) name += "Αβ";
  // The name takes 80 bytes. Counting those would give a width of 674 instead of 40 × 8.2 + 18 =
  // 346.
  ASSERT_EQ(utf8_length(name), 40u);
  Table d = table_of({"x", "Καλών"}, {{cell("a"), cell(name)}});
  EXPECT_FLOAT_EQ(column_widths(d)[1], 346.0f);
  // Column 0 keeps the table's own width; the totals row counts too.
  d.first_col_width = 120;
  d.totals = NewRow{cell("Σύνολο"), cell(name + "ΑΒΓΔΕ")};
  std::vector<float> w = column_widths(d);
  EXPECT_FLOAT_EQ(w[0], 120.0f);
  EXPECT_FLOAT_EQ(w[1], static_cast<float>(45 * 8.2 + 18));
  EXPECT_EQ(measure_column_chars(d.rows, d.totals, 1), 45u);
  // The last argument is a count to start from. Without the totals row the longest text has 40
  // characters, so the 50 stands.
  EXPECT_EQ(measure_column_chars(d.rows, std::nullopt, 1, 50), 50u);
}

// The widths of a choice of rows, from the rows' kept counts (and from the texts when the
// counts are another table's), a text too long for its count measured from the text
// itself; the totals row counts in every column.
TEST(ColumnWidths, OfChosenRowsFromCountsAndLongTexts) {
  const std::string huge(70000, 'x');  // beyond what a count holds
  Table t = table_of({"x", "Α", "Β"}, {{cell("a"), cell(huge), cell("12")},
                                      {cell("b"), cell("12345678"), cell("1234567890")},
                                      {cell("c"), cell("1"), cell("1")}});
  t.totals = NewRow{cell("Σύνολο"), cell("123456"), cell("12345")};
  const RowMeasures counts = measure_rows(t);
  struct Case {
    std::vector<std::uint32_t> selection;
    std::size_t a, b;  // the widest cells of the two columns
  };
  // The totals row gives at least 6 and 5 characters. Rows 1 and 2 raise these to 8 and 10; row 2
  // alone raises neither, so its widths equal those of no rows at all. Five characters give a
  // width of 59, just over the floor of 58, so the plain formula below holds in each case.
  const Case cases[] = {{{0, 1, 2}, 70000, 10}, {{1, 2}, 8, 10}, {{2}, 6, 5}, {{}, 6, 5}, {{0}, 70000, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selection.size());
    const std::vector<float> w = column_widths(t, t.rows, c.selection, counts);
    ASSERT_EQ(w.size(), 3u);
    EXPECT_FLOAT_EQ(w[1], static_cast<float>(static_cast<double>(c.a) * 8.2 + 18));
    EXPECT_FLOAT_EQ(w[2], static_cast<float>(static_cast<double>(c.b) * 8.2 + 18));
    EXPECT_EQ(column_widths(t, t.rows, c.selection, RowMeasures{}), w);
    Table shown = t;
    // A selection that is set but empty shows no rows. Were it taken as all rows, the empty case
    // would measure the 70000-character text.
    shown.selection = c.selection;
    EXPECT_EQ(column_widths(shown), w);
  }
}

// Widths from the rows' kept measures equal the widths measured from the texts, for any
// choice of rows, texts longer than a measure holds included.
TEST(ColumnWidths, FromMeasuresEqualFromTexts) {
  std::string greek;
  for (int i = 0; i < 200; ++i) greek += "Αβ";  // 400 characters, 800 bytes
  // The lengths 254, 255 and 256 lie on both sides of 255, the most an unsigned byte can hold. The
  // 400 Greek characters are well past it in characters as well as bytes.
  Table t = table_of({"x", "Καλών", "Αναμονή"}, {{cell("a"), cell(greek), cell("1")},
                                               {cell("b"), cell("12345"), cell(std::string(254, 'z'))},
                                               {cell("c"), cell(std::string(255, 'y')), cell(std::string(256, 'w'))},
                                               {cell("d"), cell("7"), cell("")}});
  const RowMeasures m = measure_rows(t);
  // Includes rows out of order, which must not change a maximum, and no rows, where only the
  // headers are left to measure as this table has no totals.
  const std::vector<std::vector<std::uint32_t>> choices{{0, 1, 2, 3}, {1, 3}, {2}, {3, 0}, {}};
  for (const auto& rows : choices) {
    t.selection = rows;
    EXPECT_EQ(column_widths(t, m), column_widths(t)) << rows.size() << " rows";
  }
}

TEST(ColumnWidths, CallListHeightAtMost560) {
  // The header takes 26 and each row 22, so three rows need 92.
  EXPECT_FLOAT_EQ(call_list_height(3), 26 + 3 * 22.0f);
  EXPECT_FLOAT_EQ(call_list_height(100000), 560.0f);
  // On a page shorter than the list, two rows of the page stay beside it, down to 200.
  struct Case {
    std::size_t rows;
    float page, height;
  };
  // The room is the page less 44 for two rows, held between 200 and 560, and a list that needs
  // less takes only its own height. A page of 603 leaves 559, and one of 150 leaves 106, raised to
  // 200. Three rows need 92 and keep it even on a page of 100.
  const Case cases[] = {{100000, 398, 398 - 44}, {100000, 1000, 560}, {100000, 150, 200}, {3, 100, 26 + 66},
                        {100000, 604, 560}, {100000, 603, 559}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(call_list_height(c.rows, c.page), c.height) << c.rows << " " << c.page;
}

TEST(HeaderArrows, FollowTheSort) {
  Table t = table_of({"Όνομα", "Κλήσεις"}, {{cell("a"), count_cell(2)}, {cell("b"), count_cell(5)}});
  EXPECT_EQ(header_text(t, 1), "Κλήσεις");
  // A count column starts descending, largest first, and a second click on it turns the order
  // round. Sorting by another column moves the arrow there and starts with that column's own first
  // direction.
  sort_table_by_column(t, 1);
  EXPECT_EQ(header_text(t, 1), "Κλήσεις ▼");
  EXPECT_EQ(header_text(t, 0), "Όνομα");
  sort_table_by_column(t, 1);
  EXPECT_EQ(header_text(t, 1), "Κλήσεις ▲");
  sort_table_by_column(t, 0);
  EXPECT_EQ(header_text(t, 0), "Όνομα ▲") << "a text column starts ascending";
}

TEST(HeatMap, LevelsColoursAndText) {
  struct Case {
    double value, max;
    int level;
  };
  // The level is the value's share of the maximum in twelfths, rounded up, so 1 of 40 (0.3) still
  // gets level 1. A maximum below 1 counts as 1: 0.5 of 0.5 gives 6, not 12, and 0.2 gives 2.4, so
  // 3. Zero, negative and NaN values give 0, and values over the maximum stop at 12.
  const Case cases[] = {{40, 40, 12}, {20, 40, 6}, {1, 40, 1}, {0, 40, 0}, {-3, 40, 0},
                        {0.5, 0.5, 6}, {0.2, 0.5, 3}, {std::nan(""), 40, 0}, {80, 40, 12}};
  for (const auto& c : cases) EXPECT_EQ(heat_level(c.value, c.max), c.level) << c.value << " of " << c.max;
  EXPECT_EQ(heat_color(1), (Rgb{205, 226, 251}));
  EXPECT_EQ(heat_color(6), (Rgb{85, 152, 231}));
  EXPECT_EQ(heat_color(7), (Rgb{57, 135, 229}));
  EXPECT_EQ(heat_color(12), (Rgb{16, 66, 129}));
  // The text turns white from level 7 on, where the shade grows too dark for black.
  EXPECT_FALSE(heat_text_white(6));
  EXPECT_TRUE(heat_text_white(7));

  NewCell no_number = heat_cell(1);
  no_number.value = std::nan("");
  Table t = table_of({"x", "a", "b"}, {{cell("r"), heat_cell(40), heat_cell(0)}, {cell("s"), heat_cell(20), no_number}},
                     true);
  // 500 is marked as a heat cell on purpose. If the totals row counted, it would become the
  // maximum and the 40 would fade to level 1.
  NewRow totals{cell("Σύνολο"), count_cell(60), count_cell(500)};
  totals[2].kind = CellKind::Heat;
  t.totals = totals;
  EXPECT_DOUBLE_EQ(heat_maximum(t), 40) << "NaN skipped, the totals row left out";
  // The maximum is 0 for a table that is not a heat map, even though its cells are still of the
  // heat kind.
  t.heat = false;
  EXPECT_DOUBLE_EQ(heat_maximum(t), 0);
  t.heat = true;

  CellLook top = cell_look(t.rows[0][1], 40, false);
  EXPECT_EQ(top.heat_level, 12);
  EXPECT_EQ(top.tone, TextTone::White);
  CellLook mid = cell_look(t.rows[1][1], 40, false);
  EXPECT_EQ(mid.heat_level, 6);
  EXPECT_EQ(mid.tone, TextTone::Black);
  CellLook dot = cell_look(t.rows[0][2], 40, false);
  EXPECT_EQ(t.rows[0][2].text, "·");
  EXPECT_EQ(dot.heat_level, 0);
  EXPECT_EQ(dot.tone, TextTone::Secondary);
  EXPECT_EQ(cell_alignment(t.rows[0][2], 2), CellAlign::Center);
}

TEST(CellLook, FlagsAndTotals) {
  NewCell both = count_cell(3);
  // With both flags set, good wins over bad.
  both.bad = both.good = true;
  EXPECT_EQ(cell_look(both, 0, false).tone, TextTone::Good);
  NewCell bad = heat_cell(10);
  bad.bad = true;
  // The last argument marks a cell of the totals row, which is what makes it bold.
  CellLook l = cell_look(bad, 10, true);
  EXPECT_EQ(l.tone, TextTone::Bad) << "the flag overrides the level's text colour";
  EXPECT_EQ(l.heat_level, 12) << "but the cell keeps its shade";
  EXPECT_TRUE(l.bold);
  EXPECT_EQ(cell_look(cell("x"), 0, false).tone, TextTone::Normal);
}

TEST(CellAlignment, ByColumnKindAndText) {
  NewCell linked = count_cell(5);
  linked.link = "1700.5";
  struct Case {
    NewCell c;
    std::size_t col;
    CellAlign align;
  };
  // Column 0 goes left whatever it holds, a lone dot included. In other columns a link puts even a
  // count on the left, heat cells and dots are centred, and counts, durations and percentages go
  // right.
  const Case cases[] = {
      {count_cell(5), 0, CellAlign::Left},          {count_cell(5), 1, CellAlign::Right},
      {duration_cell(65), 2, CellAlign::Right},     {percent_cell(1, 2), 3, CellAlign::Right},
      {heat_cell(4), 1, CellAlign::Center},         {cell("·"), 4, CellAlign::Center},
      {cell("·"), 0, CellAlign::Left},              {cell("κείμενο"), 1, CellAlign::Left},
      {cell("Δευ 14/12 09:05", CellKind::Timestamp), 1, CellAlign::Left},
      {linked, 3, CellAlign::Left},
  };
  for (const auto& c : cases) EXPECT_EQ(cell_alignment(c.c, c.col), c.align) << c.c.text << " col " << c.col;
}

TEST(Links, HoverTexts) {
  // Only the exact lower-case prefix with its colon means a recording. "REC:1" and a bare "rec"
  // are treated as call links.
  EXPECT_EQ(link_hover_text("rec:1700.5"), "Ακρόαση / αποθήκευση ηχογράφησης");
  EXPECT_EQ(link_hover_text("1700.5"), "Λεπτομέρειες κλήσης");
  EXPECT_EQ(link_hover_text("REC:1"), "Λεπτομέρειες κλήσης");
  EXPECT_EQ(link_hover_text("rec"), "Λεπτομέρειες κλήσης");
}

TEST(BlockPlan, NumberingEqualsTheExportOrder) {
  std::vector<ViewBlock> view;
  view.emplace_back(TableBlock{new_table("t0", "A", {"x"})});
  view.emplace_back(KpisBlock{});
  view.emplace_back(TableGroupBlock{{new_table("g1", "B", {"x"}), new_table("g2", "C", {"x", "y", "z"})}});
  view.emplace_back(NoteBlock{"n"});
  view.emplace_back(TableBlock{new_table("t3", "D", {"x"})});
  view.emplace_back(TableGroupBlock{{}});
  view.emplace_back(TableBlock{new_table("t4", "E", {"x"})});
  std::vector<BlockPlan> p = plan_blocks(view);
  ASSERT_EQ(p.size(), view.size());
  // A block's first_table is the number of tables before it. The group starts at 1 and holds two,
  // so t3 gets 3, and t4 gets 4 because the empty group between them adds nothing.
  EXPECT_EQ(p[0].first_table, 0u);
  EXPECT_EQ(p[2].first_table, 1u);
  EXPECT_EQ(p[4].first_table, 3u);
  EXPECT_EQ(p[6].first_table, 4u) << "an empty group takes no number";
  std::vector<const Table*> exported = collect_export_tables(view);
  ASSERT_EQ(exported.size(), 5u);
  // Compares addresses, not contents: both functions must point at the tables inside the view
  // itself. The view must therefore stay alive and unchanged while the pointers are used.
  for (std::size_t i = 0; i < exported.size(); ++i) EXPECT_EQ(table_by_number(view, i), exported[i]) << i;
  EXPECT_EQ(table_by_number(view, 5), nullptr);
  // A header click on column 2 of the group's second table.
  EXPECT_EQ(table_by_number(view, p[2].first_table + 1)->id, "g2");
}

TEST(BlockPlan, HiddenTitlesAndSpacing) {
  Chart empty;
  Chart shown;
  shown.labels = {"Δευ"};
  std::vector<ViewBlock> view;
  view.emplace_back(TableBlock{new_table("a", "", {"x"})});           // before any heading: "" == ""
  view.emplace_back(TableBlock{new_table("b", "Ανά τμήμα", {"x"})});  // no heading yet
  view.emplace_back(SectionBlock{"Ανά τμήμα", ""});
  view.emplace_back(TableBlock{new_table("c", "Ανά τμήμα", {"x"})});
  view.emplace_back(NoteBlock{"σημείωση"});
  view.emplace_back(TableBlock{new_table("d", "Ανά τμήμα", {"x"})});  // the note does not reset it
  view.emplace_back(TableBlock{new_table("e", "", {"x"})});
  view.emplace_back(ChartBlock{empty});
  view.emplace_back(ChartBlock{shown});
  view.emplace_back(KpisBlock{});
  view.emplace_back(SectionBlock{"Άλλο", "κείμενο"});
  view.emplace_back(TableBlock{new_table("f", "Ανά τμήμα", {"x"})});
  view.emplace_back(TableGroupBlock{{new_table("g", "Άλλο", {"x"})}});
  std::vector<BlockPlan> p = plan_blocks(view);
  // A table's title is hidden when it equals the last section heading, which starts out empty.
  // "Ανά τμήμα" is hidden at 3 and 5, but shown at 11, after the heading has become "Άλλο". The
  // group at 12 is not hidden although its table repeats the heading. Keep one entry here for each
  // block added above, as the loop runs over all the plans.
  const bool hidden[] = {true, false, false, true, false, true, false, false, false, false, false, false, false};
  for (std::size_t i = 0; i < p.size(); ++i) EXPECT_EQ(p[i].hide_title, hidden[i]) << i;
  EXPECT_TRUE(p[7].skip) << "a chart without categories is skipped";
  EXPECT_FLOAT_EQ(p[7].space_before, 0);
  EXPECT_FALSE(p[8].skip);
  EXPECT_FLOAT_EQ(p[8].space_before, 10);
  EXPECT_FLOAT_EQ(p[2].space_before, 10);
  EXPECT_FLOAT_EQ(p[9].space_before, 6);
  EXPECT_FLOAT_EQ(p[12].space_before, 8);
  EXPECT_FLOAT_EQ(p[3].space_before, 0);
  EXPECT_FLOAT_EQ(p[4].space_before, 0);
  EXPECT_TRUE(plan_blocks({}).empty());
}

TEST(KpiCard, GeometryAndCutTexts) {
  EXPECT_FLOAT_EQ(KpiGeometry::outer_width, 172.0f);
  // The parts are a margin of 8, three text lines with gaps of 2 between them and another margin
  // of 8, here 67.5 in all.
  EXPECT_FLOAT_EQ(kpi_card_height(12, 24, 11.5f), 8 + 12 + 2 + 24 + 2 + 11.5f + 8);
  // Ten units a character makes the widths easy to follow: 70 holds the seven letters of "Κλήσεις"
  // exactly, so a text that just fits is not cut.
  auto ten_each = [](std::string_view s) { return 10.0f * static_cast<float>(utf8_length(s)); };
  EXPECT_EQ(elide_text("Κλήσεις", 70, ten_each), "Κλήσεις");
  EXPECT_EQ(elide_text("Εισερχόμενες", 60, ten_each), "Εισερ…") << "five characters and the ellipsis";
  EXPECT_EQ(elide_text("ab cdef", 40, ten_each), "ab…") << "no blank before the ellipsis";
  // The ellipsis stays even where it is itself too wide, 10 units against 5, so a cut text does
  // not come out empty.
  EXPECT_EQ(elide_text("abc", 5, ten_each), "…");
  // Three letters and the ellipsis take 40 of the 45 units; a fourth letter would need 50.
  std::string cut = elide_text("Ωραίααααα", 45, ten_each);
  EXPECT_EQ(cut, "Ωρα…") << "characters are never split";
  EXPECT_EQ(utf8_length(cut), 4u);
}
