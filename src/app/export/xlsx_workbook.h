// The Excel workbook of a report: one sheet per table of the view with its title, a
// subtitle naming the report and its period, the headers, the rows in their shown order
// and the totals row, with counts, durations and percentages kept as numbers.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/view_model.h"

struct lxw_format;
struct lxw_worksheet;

// The cell formats of one workbook, by index: the ten of every workbook, then counts that
// are not whole, which keep one decimal shown.
enum WorkbookFormat : std::size_t {
  FMT_TEXT = 0,
  FMT_TEXT_BOLD = 1,
  FMT_COUNT = 2,
  FMT_COUNT_BOLD = 3,
  FMT_DURATION = 4,
  FMT_DURATION_BOLD = 5,
  FMT_PERCENT = 6,
  FMT_PERCENT_BOLD = 7,
  FMT_HEADER = 8,
  FMT_TITLE = 9,
  FMT_DECIMAL = 10,
  FMT_DECIMAL_BOLD = 11,
};
struct WorkbookFormats {
  std::array<lxw_format*, 12> at{};
};

struct XlsxOptions {
  bool owner_only = false;       // the file readable by this user alone (mail attachments)
  bool constant_memory = true;   // rows go to disk as they are written
};

// One table as the workbook takes it: the rows stay where the view holds them, what is
// shown of them (the selection, in its order) is copied, so the view may go on changing
// its selection and order while a worker writes.
struct ExportTable {
  std::string title;
  std::vector<std::string> headers;
  RowSpan rows;
  std::optional<std::vector<std::uint32_t>> selection;
  OptionalRow totals;
  float first_col_width = 190.0f;
};
// What one workbook is written from; `keep` holds whatever owns the rows.
struct WorkbookSource {
  std::vector<ExportTable> tables;
  std::shared_ptr<const void> keep;
};
// The tables of `view` (collect_export_tables) as they are shown now. Their rows are read
// in place: they must neither change nor be freed while the source is used.
WorkbookSource workbook_source(const std::vector<ViewBlock>& view);

// Writes the workbook to a new file beside `path` and renames it over `path`, so a failed
// export leaves what was there untouched. nullopt when written, else the writer's or the
// system's error text.
std::optional<std::string> write_report_xlsx(const std::vector<ViewBlock>& view, std::string_view title,
                                             std::string_view period, const std::filesystem::path& path,
                                             XlsxOptions options = {});
std::optional<std::string> write_report_xlsx(const WorkbookSource& source, std::string_view title,
                                             std::string_view period, const std::filesystem::path& path,
                                             XlsxOptions options = {});

// The tables to export in display order: every Table block, and the tables of every
// TableGroup block in their order.
std::vector<const Table*> collect_export_tables(const std::vector<ViewBlock>& view);

// One cell with the format of its kind (`bold` for the totals row); a count that is not
// whole gets "#,##0.0" so an average such as 2.5 does not show as 3. Numbers that are not
// finite are written as their text, which every reader can open. 0 when written, else the
// writer's error number.
int write_report_cell(lxw_worksheet* sheet, std::uint32_t row, std::uint16_t column, const Cell& cell,
                      const WorkbookFormats& formats, bool bold);

// The title without "[", "]", ":", "*", "?", "/", "\" and control characters, cut after
// `limit` of the remaining characters (Unicode scalar values).
std::string make_sheet_name(std::string_view title, std::size_t limit);

// The first n characters (Unicode scalar values) of a text.
std::string take_chars(std::string_view text, std::size_t n);

// The sheet names the tables get, in order: at most 31 characters, no apostrophe at either
// end, "Πίνακας" for an empty title, and unique without regard to case, with "History"
// (reserved by Excel) counted as taken; a taken name gets " 2", " 3", ... after its first
// 25 characters.
std::vector<std::string> export_sheet_names(const std::vector<const Table*>& tables);
