// The report workbook read back by openpyxl: sheet names, cell values and types, number
// formats, widths, frozen panes, the totals row, the shown row order, and failures that
// leave the file that was there untouched.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif
#include <xlsxwriter.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "app/export/xlsx_workbook.h"
#include "model/sort.h"
#include "model/table_helpers.h"
#include "python_peer.h"
#include "test_env.h"

namespace {
using test_env::TempDir;

// Text, value and kind are set independently, so a test can build a cell whose text and number
// disagree, such as the text "∞" with an infinite value and a duration kind.
NewCell kind_cell(std::string text, double value, CellKind kind) {
  NewCell c;
  c.text = std::move(text);
  c.value = value;
  c.kind = kind;
  return c;
}

Table titled(std::string title) { return new_table("t", std::move(title), {"A"}); }

// The cell at (row, column), counted from 1; null when the reader left it out.
const Json& cell_at(const Json& sheet, int r, int c) {
  // The reader gives a flat list of cells that carry their own positions, so the lookup is a
  // linear search by "r" and "c" and not an index.
  for (const Json& cell : list(sheet, "cells"))
    if (int_num(cell, "r") == r && int_num(cell, "c") == c) return cell;
  // The function returns a reference, so the null for a missing cell has to outlive the call; a
  // plain local would leave the caller with a dangling reference.
  static const Json none;
  return none;
}

// Names come back in the order of the "sheets" list, so comparing with a vector checks the order
// of the sheets as well as their names.
std::vector<std::string> sheet_names(const Json& book) {
  std::vector<std::string> out;
  for (const Json& s : list(book, "sheets")) out.push_back(text(s, "name"));
  return out;
}

// Binary mode keeps the bytes free of newline translation. A file that cannot be opened gives an
// empty string and no error, so a caller has to check for emptiness before comparing two reads.
std::string read_workbook_bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Counts, durations, percentages (a ratio and one without a base), a heat-map count,
// a timestamp and texts, then a totals row.
Table calls_table() {
  // The slash in the title is deliberate: the sheet name has to lose it, while cell A1 keeps the
  // title as it stands.
  Table t = new_table("calls", "Κλήσεις/ώρα", {"Τμήμα", "Κλήσεις", "Ομιλία", "% Απαντ.", "Χάρτης", "Ώρα"});
  // Column A's width is checked from this value: 330 / 6.5 is about 50.77 characters, and about
  // 51.48 with the writer's padding.
  t.first_col_width = 330.0f;
  t.rows.push_back({text_cell("Πωλήσεις"), count_cell(1234), duration_cell(3725), percent_cell(1, 2), heat_cell(7),
                    kind_cell("Δευ 03/03 09:15", 1740993300, CellKind::Timestamp)});
  // Edge values in one row: markup characters that must survive the XML, a zero count, 90000
  // seconds that run past 24 hours, and a percentage of 0 out of 0, which has no ratio to write.
  t.rows.push_back({text_cell("Γραμματεία <&>\""), count_cell(0), duration_cell(90000), percent_cell(0, 0), heat_cell(0),
                    kind_cell("Τρι 04/03 10:00", 1741082400, CellKind::Timestamp)});
  // The total duration is the sum of the two rows, 3725 + 90000 = 93725 seconds. The last total is
  // an empty text, and the table of expected cells has no entry for it.
  t.totals = NewRow{text_cell("Σύνολο"), count_cell(1234), duration_cell(93725), percent_cell(1, 2), heat_cell(7),
                 text_cell("")};
  return t;
}
}  // namespace

TEST(XlsxWorkbook, SheetsCellsFormatsAndLayoutReadBack) {
  // The same view is written with either memory setting and held to the same expectations, so the
  // option may change how the workbook is built but not what the reader finds in it.
  for (bool constant_memory : {true, false}) {
    SCOPED_TRACE(constant_memory ? "constant memory" : "in memory");
    TempDir dir;
    // The blocks that are not tables are mixed in on purpose. The single table gives one sheet and
    // the group gives one for each of its two tables, so three sheets are expected from six
    // blocks.
    std::vector<ViewBlock> view;
    view.push_back(SectionBlock{"Τμήματα", ""});
    view.push_back(KpisBlock{{{"Κλήσεις", "10", ""}}});
    view.push_back(TableBlock{calls_table()});
    view.push_back(ChartBlock{});
    Table narrow = new_table("n", "Ανά ώρα", {"Ώρα", "Κλήσεις"});
    narrow.first_col_width = 60.0f;
    narrow.rows.push_back({text_cell("09:00"), count_cell(3)});
    view.push_back(TableGroupBlock{{narrow, new_table("e", "Κενός", {"Α", "Β", "Γ"})}});
    view.push_back(NoteBlock{"σημείωση"});

    auto path = dir.path / "summary_2025-03-03.xlsx";
    XlsxOptions options;
    options.constant_memory = constant_memory;
    // The result is empty on success and otherwise holds the message, which is why success is
    // asserted as false.
    auto err = write_report_xlsx(view, "Σύνοψη", "Δευτέρα 03/03/2025", path, options);
    ASSERT_FALSE(err) << *err;
    SKIP_WITHOUT_PEER();
    Json book = peer::read_with("xlsx_read.py", path);
    ASSERT_TRUE(book.is_object());
    EXPECT_EQ(sheet_names(book), (std::vector<std::string>{"Κλήσειςώρα", "Ανά ώρα", "Κενός"}));

    // This refers into the parsed book, so the book has to stay alive while the cells are checked.
    const Json& s = list(book, "sheets")[0];
    // Title, subtitle, an empty row, then the headers.
    EXPECT_EQ(text(cell_at(s, 1, 1), "v"), "Κλήσεις/ώρα");
    EXPECT_TRUE(flag(cell_at(s, 1, 1), "bold"));
    EXPECT_EQ(num(cell_at(s, 1, 1), "size"), 14.0);
    EXPECT_EQ(text(cell_at(s, 1, 1), "font"), "Calibri");
    EXPECT_EQ(text(cell_at(s, 2, 1), "v"), "Σύνοψη · Δευτέρα 03/03/2025");
    EXPECT_FALSE(flag(cell_at(s, 2, 1), "bold"));
    EXPECT_TRUE(cell_at(s, 3, 1).is_null());
    // Row 4 holds the headers, and the whole row is checked because the style is applied cell by
    // cell in the file.
    for (int c = 1; c <= 6; ++c) {
      EXPECT_TRUE(flag(cell_at(s, 4, c), "bold")) << c;
      EXPECT_EQ(text(cell_at(s, 4, c), "fill"), "FFEEF3FA") << c;
      EXPECT_EQ(num(cell_at(s, 4, c), "size"), 10.0) << c;
    }
    EXPECT_EQ(text(cell_at(s, 4, 4), "v"), "% Απαντ.");

    struct Expect {
      int r, c;
      std::string type;  // "s" text, "n" number, "d" number shown as time
      std::string fmt;
      double number;     // for numbers; seconds for durations
      std::string str;   // for texts
      bool bold;
    };
    // Rows 5 and 6 are the data and row 7 the totals, which repeat the number formats of the cells
    // above but in bold. The timestamps are expected as texts with the General format, not as
    // dates.
    const std::vector<Expect> cells = {
        {5, 1, "s", "General", 0, "Πωλήσεις", false},
        {5, 2, "n", "#,##0", 1234, "", false},
        {5, 3, "d", "[h]:mm:ss", 3725, "", false},  // 1:02:05
        {5, 4, "n", "0.0%", 0.5, "", false},
        {5, 5, "n", "#,##0", 7, "", false},
        {5, 6, "s", "General", 0, "Δευ 03/03 09:15", false},
        {6, 1, "s", "General", 0, "Γραμματεία <&>\"", false},
        {6, 2, "n", "#,##0", 0, "", false},
        {6, 3, "d", "[h]:mm:ss", 90000, "", false},  // 25:00:00
        {6, 4, "s", "General", 0, "–", false},       // no base: its text
        {6, 5, "n", "#,##0", 0, "", false},           // shown "·", written as the number
        {7, 1, "s", "General", 0, "Σύνολο", true},
        {7, 2, "n", "#,##0", 1234, "", true},
        {7, 3, "d", "[h]:mm:ss", 93725, "", true},
        {7, 4, "n", "0.0%", 0.5, "", true},
        {7, 5, "n", "#,##0", 7, "", true},
    };
    for (const auto& e : cells) {
      SCOPED_TRACE(testing::Message() << "row " << e.r << " column " << e.c);
      const Json& c = cell_at(s, e.r, e.c);
      ASSERT_TRUE(c.is_object());
      EXPECT_EQ(text(c, "t"), e.type);
      EXPECT_EQ(text(c, "fmt"), e.fmt);
      EXPECT_EQ(flag(c, "bold"), e.bold);
      EXPECT_EQ(num(c, "size"), 10.0);
      // The type decides how "v" is read: a text, a number, or for a duration an object with
      // "seconds". Durations get a tolerance because a spreadsheet stores time as a fraction of a
      // day, here 3725 / 86400, which does not come back exactly.
      if (e.type == "s") {
        EXPECT_EQ(text(c, "v"), e.str);
      } else if (e.type == "n") {
        EXPECT_DOUBLE_EQ(num(c, "v"), e.number);
      } else {
        EXPECT_NEAR(num(obj(c, "v"), "seconds"), e.number, 1e-3);
      }
    }
    EXPECT_EQ(int_num(s, "max_row"), 7);  // the totals row is the last
    // The freeze is named by the first cell that scrolls: B5 keeps rows 1 to 4 and column A in
    // place.
    EXPECT_EQ(text(s, "freeze"), "B5");
    // Stored widths carry the writer's padding (5 pixels of a 7-pixel digit).
    EXPECT_NEAR(num(obj(s, "widths"), "A"), 330.0 / 6.5 + 5.0 / 7, 0.15);
    for (const char* col : {"B", "C", "D", "E", "F"}) EXPECT_NEAR(num(obj(s, "widths"), col), 13.0 + 5.0 / 7, 0.15) << col;
    // The table has six columns, A to F, so a width on G would mean that the layout ran past the
    // table.
    EXPECT_FALSE(has(obj(s, "widths"), "G"));

    const Json& small = list(book, "sheets")[1];
    // 60 / 6.5 is about 9.2 characters, which is below the floor of 14, so the floor is what gets
    // stored.
    EXPECT_NEAR(num(obj(small, "widths"), "A"), 14.0 + 5.0 / 7, 0.15);  // 60 pixels: the least width
    EXPECT_EQ(text(small, "freeze"), "B5");
    const Json& empty = list(book, "sheets")[2];
    EXPECT_EQ(int_num(empty, "max_row"), 4);  // the headers and nothing below
    EXPECT_EQ(text(cell_at(empty, 4, 3), "v"), "Γ");
  }
}

TEST(XlsxWorkbook, SheetNames) {
  const std::string forty = "Εισερχόμενες κλήσεις ανά τμήμα και ώρα 12";  // 40 characters
  // A limit above the length returns the text whole. Limits count characters and not bytes, which
  // matters here because a Greek letter takes two bytes in UTF-8.
  ASSERT_EQ(take_chars(forty, 100), forty);
  struct Case {
    std::vector<std::string> titles;
    std::vector<std::string> names;
  };
  // Titles and names correspond by position. A base is cut to 28 characters, or to 25 when a
  // number follows, which keeps names within Excel's limit of 31. "History" is reserved by Excel,
  // so even the first one is numbered. A number already in use is passed over: with "Σ 2" and "Σ"
  // present, the next "Σ" becomes "Σ 3". Apostrophes are dropped at the ends but kept inside.
  const std::vector<Case> cases = {
      {{"Κλήσεις/ώρα"}, {"Κλήσειςώρα"}},
      {{"[a]:b*c?d/e\\f"}, {"abcdef"}},
      {{"[]:*?/\\"}, {"Πίνακας"}},
      {{"   "}, {"Πίνακας"}},
      {{"\u00a0\u2003"}, {"Πίνακας"}},  // Unicode white space
      {{"", ""}, {"Πίνακας", "Πίνακας 2"}},
      {{"T", "T", "T"}, {"T", "T 2", "T 3"}},
      {{forty, forty}, {take_chars(forty, 28), take_chars(forty, 25) + " 2"}},
      // Dropped characters do not count toward the 28.
      {{"a/b/c/d/e/f/g/h/i/j/k/l/m/n/o/p/q/r/s/t/u/v/w/x/y/z/0/1/2/3"}, {"abcdefghijklmnopqrstuvwxyz01"}},
      // Without regard to case, Latin and Greek (final sigma included).
      {{"Calls", "CALLS", "calls"}, {"Calls", "CALLS 2", "calls 3"}},
      {{"Ομάδες", "ΟΜΆΔΕΣ", "ομάδεσ"}, {"Ομάδες", "ΟΜΆΔΕΣ 2", "ομάδεσ 3"}},
      {{"Ομάδες", "ΟΜΑΔΕΣ"}, {"Ομάδες", "ΟΜΑΔΕΣ"}},  // the accent makes another name
      {{"History", "history"}, {"History 2", "history 3"}},
      {{"'Quoted'", "''", "''x'y''"}, {"Quoted", "Πίνακας", "x'y"}},
      {{"tab\there\x01"}, {"tabhere"}},
      {{"Σ 2", "Σ", "Σ"}, {"Σ 2", "Σ", "Σ 3"}},
  };
  for (const auto& c : cases) {
    std::vector<Table> tables;
    for (const auto& t : c.titles) tables.push_back(titled(t));
    // The pointers are collected in a second loop, once the vector of tables is complete; taken
    // while it was still growing, they could dangle after a reallocation.
    std::vector<const Table*> refs;
    for (const auto& t : tables) refs.push_back(&t);
    EXPECT_EQ(export_sheet_names(refs), c.names) << c.titles.front();
  }
  // Forbidden characters go before the cut: "α/β:γ" becomes "αβγ" and then "αβ". Cutting first
  // would leave just "α".
  EXPECT_EQ(make_sheet_name("α/β:γ", 2), "αβ");
  EXPECT_EQ(take_chars("Πωλήσεις", 3), "Πωλ");
  EXPECT_EQ(take_chars("ab", 5), "ab");
}

TEST(XlsxWorkbook, NamesThatOnlyCaseTellsApartOpenInTheReader) {
  TempDir dir;
  std::vector<ViewBlock> view;
  // Built in place: a TableBlock moved through a temporary variant draws a false GCC 12 alarm.
  // The block is spelled out: clang 14 (the sanitizer build) has no aggregate init from ().
  for (const char* t : {"Ομάδες", "ΟΜΆΔΕΣ", "History", "'Τ'", "Calls", "CALLS"})
    view.emplace_back(std::in_place_type<TableBlock>, TableBlock{titled(t)});
  auto path = dir.path / "names.xlsx";
  auto err = write_report_xlsx(view, "Σύνοψη", "", path);
  ASSERT_FALSE(err) << *err;
  SKIP_WITHOUT_PEER();
  Json book = peer::read_with("xlsx_read.py", path);
  // Numbering starts only where a name is taken or reserved, so the first "Ομάδες" and "Calls"
  // stay as they are, while "History" is numbered at once.
  EXPECT_EQ(sheet_names(book), (std::vector<std::string>{"Ομάδες", "ΟΜΆΔΕΣ 2", "History 2", "Τ", "Calls", "CALLS 2"}));
  EXPECT_EQ(text(cell_at(list(book, "sheets")[3], 1, 1), "v"), "'Τ'");  // the title itself is kept
  // An empty period does not remove the separator, so the subtitle ends in a dot and a space.
  EXPECT_EQ(text(cell_at(list(book, "sheets")[0], 2, 1), "v"), "Σύνοψη · ");
}

TEST(XlsxWorkbook, ViewWithoutTables) {
  TempDir dir;
  // None of these blocks yields a table, and the KPI block has no entries at all, yet the export
  // has to succeed.
  std::vector<ViewBlock> view{SectionBlock{"Τίτλος", ""}, KpisBlock{}, NoteBlock{"x"}};
  auto path = dir.path / "empty.xlsx";
  ASSERT_FALSE(write_report_xlsx(view, "Σύνοψη", "Σήμερα", path));
  SKIP_WITHOUT_PEER();
  Json book = peer::read_with("xlsx_read.py", path);
  ASSERT_EQ(list(book, "sheets").size(), 1u);
  const Json& s = list(book, "sheets")[0];
  // A workbook needs at least one sheet, so one is added under the default name, with a message in
  // A1 as its single cell. The title, subtitle and frozen panes of a table sheet are absent.
  EXPECT_EQ(text(s, "name"), "Sheet1");
  EXPECT_EQ(int_num(s, "max_row"), 1);
  EXPECT_EQ(int_num(s, "max_col"), 1);
  EXPECT_EQ(text(cell_at(s, 1, 1), "v"), "Δεν υπάρχουν πίνακες");
  EXPECT_FALSE(flag(cell_at(s, 1, 1), "bold"));
  EXPECT_EQ(text(s, "freeze"), "");
}

TEST(XlsxWorkbook, TotalsWithoutRowsAndAUsersSortAndNonFiniteNumbers) {
  TempDir dir;
  Table no_rows = new_table("a", "Χωρίς γραμμές", {"Τμήμα", "Κλήσεις"});
  // With no data rows the totals follow the headers directly, in row 5.
  no_rows.totals = NewRow{text_cell("Σύνολο"), count_cell(0)};
  Table sorted = new_table("b", "Ταξινομημένος", {"Τμήμα", "Κλήσεις"});
  for (auto [name, n] : std::vector<std::pair<const char*, double>>{{"Α", 5}, {"Β", 50}, {"Γ", 20}})
    sorted.rows.push_back({text_cell(name), count_cell(n)});
  sorted.totals = NewRow{text_cell("Σύνολο"), count_cell(75)};
  // Columns count from 0 here, so 1 is the calls column. The order becomes 50, 20, 5, that is Β,
  // Γ, Α, and the totals stay outside the sort.
  sort_table_by_column(sorted, 1);  // the user's click: most calls first
  Table odd = new_table("c", "Περίεργα", {"x", "y", "z"});
  // A number cell in a workbook cannot hold NaN or infinity, so these cells are expected as texts,
  // whatever numeric kind they have.
  odd.rows.push_back({kind_cell("NaN", std::nan(""), CellKind::Count),
                      kind_cell("∞", std::numeric_limits<double>::infinity(), CellKind::Duration),
                      kind_cell("?", std::nan(""), CellKind::Percent)});
  auto path = dir.path / "t.xlsx";
  ASSERT_FALSE(write_report_xlsx({TableBlock{no_rows}, TableBlock{sorted}, TableBlock{odd}}, "R", "P", path));
  SKIP_WITHOUT_PEER();
  Json book = peer::read_with("xlsx_read.py", path);
  ASSERT_EQ(list(book, "sheets").size(), 3u);

  const Json& a = list(book, "sheets")[0];
  EXPECT_EQ(text(cell_at(a, 4, 1), "v"), "Τμήμα");
  EXPECT_EQ(text(cell_at(a, 5, 1), "v"), "Σύνολο");
  EXPECT_TRUE(flag(cell_at(a, 5, 2), "bold"));
  EXPECT_EQ(int_num(a, "max_row"), 5);

  const Json& b = list(book, "sheets")[1];
  std::vector<std::string> order;
  // Rows 5 to 7 are the sorted data and row 8 the totals, so the check also shows that the totals
  // stay last.
  for (int r = 5; r <= 8; ++r) order.push_back(text(cell_at(b, r, 1), "v"));
  EXPECT_EQ(order, (std::vector<std::string>{"Β", "Γ", "Α", "Σύνολο"}));

  const Json& c = list(book, "sheets")[2];
  for (int col = 1; col <= 3; ++col) EXPECT_EQ(text(cell_at(c, 5, col), "t"), "s") << col;
  EXPECT_EQ(text(cell_at(c, 5, 2), "v"), "∞");
}

TEST(XlsxWorkbook, AFailedExportLeavesTheOldFileWhole) {
  TempDir dir;
  auto path = dir.path / "report.xlsx";
  Table good = new_table("g", "Καλός", {"A"});
  good.rows.push_back({count_cell(1)});
  ASSERT_FALSE(write_report_xlsx({TableBlock{good}}, "R", "P", path));
  const std::string before = read_workbook_bytes(path);
  // Without this check an unreadable file would give two empty strings below, and the comparison
  // would pass without proving anything.
  ASSERT_FALSE(before.empty());

  Table long_text = new_table("l", "Μακρύ", {"A"});
  long_text.rows.push_back({text_cell(std::string(40000, 'x'))});  // beyond a cell's 32,767 characters
  Table wide = new_table("w", "Φαρδύ", {"A"});
  // The table has one header but this row has 16385 cells, so the failure comes from the row and
  // not from the headers.
  wide.rows.push_back(NewRow(16385, count_cell(1)));  // one column beyond the last
  for (const Table& bad : {long_text, wide}) {
    // The good table goes first, so the export fails with a valid sheet already in the book, and
    // the target must still hold the bytes of the earlier export.
    auto err = write_report_xlsx({TableBlock{good}, TableBlock{bad}}, "R", "P", path);
    ASSERT_TRUE(err) << bad.title;
    EXPECT_FALSE(err->empty());
    EXPECT_EQ(read_workbook_bytes(path), before) << bad.title;
  }
  // A missing folder is reported as an error and is not created, which the directory listing below
  // confirms.
  auto missing = write_report_xlsx({TableBlock{good}}, "R", "P", dir.path / "no_such_folder" / "x.xlsx");
  ASSERT_TRUE(missing);
  EXPECT_FALSE(missing->empty());
  // Nothing but the good file is left behind.
  std::vector<std::string> names;
  // A leftover temporary file would show up here as a second name.
  for (const auto& e : std::filesystem::directory_iterator(dir.path)) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"report.xlsx"});
}

TEST(XlsxWorkbook, OwnerOnlyFiles) {
#ifdef _WIN32
  GTEST_SKIP() << "file modes are POSIX's; on Windows the user's own folders keep files private";
#else
  TempDir dir;
  Table t = new_table("g", "Πίνακας", {"A"});
  auto priv = dir.path / "mail.xlsx";
  XlsxOptions options;
  options.owner_only = true;
  ASSERT_FALSE(write_report_xlsx({TableBlock{t}}, "R", "P", priv, options));
  // The word struct is needed because stat is also the name of a function, which hides the type.
  struct stat st {};
  ASSERT_EQ(::stat(priv.c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions: read and write for the owner,
  // nothing for group and others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // The umask is pinned so that the result does not depend on who runs the test: 0666 without 022
  // gives 0644. It applies to the whole process, so the old value is kept to be put back.
  mode_t mask = ::umask(022);
  auto open = dir.path / "saved.xlsx";
  ASSERT_FALSE(write_report_xlsx({TableBlock{t}}, "R", "P", open));
  ::umask(mask);
  ASSERT_EQ(::stat(open.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
#endif
}

// A searched and then sorted list: the sheet holds the rows shown, in their shown order,
// not the table's kept rows.
TEST(XlsxWorkbook, ASearchedSortedListExportsTheRowsShown) {
  TempDir dir;
  Table t = new_table("list", "Κλήσεις", {"Καλών", "Αναμονή"});
  for (auto [name, wait] : std::vector<std::pair<const char*, double>>{
           {"Κώστας", 5}, {"Μαρία", 50}, {"Κωστής", 20}, {"Νίκος", 7}, {"Κωνσταντίνα", 9}})
    t.rows.push_back({text_cell(name), count_cell(wait)});
  // The selection holds indexes into the rows: 0 is Κώστας with 5, 2 is Κωστής with 20 and 4 is
  // Κωνσταντίνα with 9. Sorted by the longest wait they read 20, 9, 5. Μαρία has the longest wait
  // of all but is not selected, so she must not appear.
  t.selection = std::vector<std::uint32_t>{0, 2, 4};  // the rows a search for "κω" leaves
  sort_table_by_column(t, 1);                         // then a click: the longest wait first
  auto path = dir.path / "t.xlsx";
  ASSERT_FALSE(write_report_xlsx({TableBlock{t}}, "R", "P", path));
  SKIP_WITHOUT_PEER();
  Json book = peer::read_with("xlsx_read.py", path);
  ASSERT_EQ(list(book, "sheets").size(), 1u);
  const Json& s = list(book, "sheets")[0];
  std::vector<std::string> order;
  for (int r = 5; r <= 7; ++r) order.push_back(text(cell_at(s, r, 1), "v"));
  EXPECT_EQ(order, (std::vector<std::string>{"Κωστής", "Κωνσταντίνα", "Κώστας"}));
  // Four rows of heading and three selected rows make 7; a larger number would mean that
  // unselected rows were written too.
  EXPECT_EQ(int_num(s, "max_row"), 7);
}

// Weekday averages are count cells too: a count that is not whole keeps one decimal, a
// whole one none, and the value itself is written exactly. LibreOffice shows them so.
TEST(XlsxWorkbook, CountsThatAreNotWholeKeepOneDecimal) {
  TempDir dir;
  Table t = new_table("avg", "Μέσος όρος ανά ημέρα", {"Ημέρα", "Κλήσεις", "Χάρτης"});
  struct Case {
    double value;
    std::string fmt;
    std::string shown;  // by LibreOffice, en-US; "" leaves an exact half of the last digit aside
  };
  // The format depends on whether the value is whole, not on its size or sign. 1.25 is exact in
  // binary and lies midway between 1.2 and 1.3, so its shown text is left open.
  const std::vector<Case> cases = {
      {7, "#,##0", "7"},           {1234, "#,##0", "1,234"},      {0, "#,##0", "0"},
      {2.5, "#,##0.0", "2.5"},     {0.5, "#,##0.0", "0.5"},       {3.14, "#,##0.0", "3.1"},
      {1234.56, "#,##0.0", "1,234.6"}, {-0.4, "#,##0.0", "-0.4"}, {1.25, "#,##0.0", ""},
  };
  for (const Case& c : cases) t.rows.push_back({text_cell("x"), count_cell(c.value), heat_cell(c.value)});
  // One total is whole and the other is not, which shows that the format is chosen for each cell
  // and not for the row.
  t.totals = NewRow{text_cell("Σύνολο"), count_cell(12.5), heat_cell(12)};
  std::vector<ViewBlock> view{TableBlock{t}};
  auto path = dir.path / "traffic_2025-03-03.xlsx";
  auto err = write_report_xlsx(view, "Κίνηση", "Μάρτιος 2025", path);
  ASSERT_FALSE(err) << *err;
  SKIP_WITHOUT_PEER();

  Json book = peer::read_with("xlsx_read.py", path);
  const Json& s = list(book, "sheets")[0];
  for (std::size_t i = 0; i < cases.size(); ++i) {
    for (int col : {2, 3}) {
      const Json& cell = cell_at(s, static_cast<int>(5 + i), col);
      EXPECT_EQ(text(cell, "fmt"), cases[i].fmt) << cases[i].value;
      // Exact equality is intended: the format rounds what is shown, while the stored number must
      // stay 1234.56 and not become 1234.6.
      EXPECT_EQ(num(cell, "v"), cases[i].value) << "written exactly";
      EXPECT_FALSE(flag(cell, "bold"));
    }
  }
  // Data starts in row 5, so with nine cases the totals are in row 14.
  const int totals = static_cast<int>(5 + cases.size());
  EXPECT_EQ(text(cell_at(s, totals, 2), "fmt"), "#,##0.0");
  EXPECT_TRUE(flag(cell_at(s, totals, 2), "bold"));
  EXPECT_EQ(text(cell_at(s, totals, 3), "fmt"), "#,##0");
  EXPECT_TRUE(flag(cell_at(s, totals, 3), "bold"));

  // The overload with an error code reports a failed lookup as false and does not throw.
  std::error_code ec;
  if (!std::filesystem::exists("/usr/bin/soffice", ec))
    GTEST_SKIP() << "LibreOffice is not installed (soffice): the workbook was not opened in it; "
                    "scripts/setup installs libreoffice-calc-nogui";
  auto out = peer::run({peer::script("xlsx_soffice.py"), path.string()});
  ASSERT_TRUE(out) << "LibreOffice did not convert the workbook";
  // With exceptions turned off, malformed output gives a discarded value instead of throwing out
  // of the test.
  const Json shown_sheet = Json::parse(*out, nullptr, false);
  const Json& rows = list(shown_sheet, "rows");
  // Rows count from 0 in the list, so the totals in row 14 need more than 13 entries; the lookups
  // below index without a bounds check on the row.
  ASSERT_GT(rows.size(), static_cast<std::size_t>(totals - 1));
  // Takes positions counted from 1, as the openpyxl checks do. A row that ends before the column
  // gives an empty text, so a missing cell fails a comparison and is not read out of bounds.
  auto shown = [&](int r, int c) -> std::string {
    const Json& row = rows[static_cast<std::size_t>(r - 1)];
    return row.is_array() && row.size() > static_cast<std::size_t>(c - 1) ? row[static_cast<std::size_t>(c - 1)].get<std::string>() : "";
  };
  EXPECT_EQ(shown(1, 1), "Μέσος όρος ανά ημέρα");
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const int r = static_cast<int>(5 + i);
    for (int col : {2, 3}) {
      if (cases[i].shown.empty()) {
        const std::string v = shown(r, col);
        EXPECT_TRUE(v == "1.2" || v == "1.3") << v << ": one decimal, however the half is rounded";
      } else {
        EXPECT_EQ(shown(r, col), cases[i].shown) << cases[i].value;
      }
    }
  }
  EXPECT_EQ(shown(totals, 2), "12.5");
  EXPECT_EQ(shown(totals, 3), "12");
}
