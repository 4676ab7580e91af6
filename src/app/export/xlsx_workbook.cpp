#include "app/export/xlsx_workbook.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <set>
#include <system_error>

#include "platform/platform.h"

namespace {

constexpr const char* kNoTables = "Δεν υπάρχουν πίνακες";
constexpr const char* kUntitled = "Πίνακας";
constexpr std::size_t kSheetNameChars = 28;
constexpr std::size_t kNumberedChars = 25;

// Calls `fn(code_point, bytes)` for each character; a broken sequence reads as U+FFFD.
template <class Fn>
void for_each_char(std::string_view s, Fn fn) {
  int32_t i = 0;
  const auto n = static_cast<int32_t>(s.size());
  while (i < n) {
    int32_t start = i;
    UChar32 c;
    U8_NEXT(s.data(), i, n, c);
    if (c < 0)
      fn(0xFFFD, std::string_view("\xEF\xBF\xBD"));
    else
      fn(c, s.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
  }
}

std::string case_folded(const std::string& s) {
  std::string out;
  icu::UnicodeString::fromUTF8(s).foldCase().toUTF8String(out);
  return out;
}

bool blank(std::string_view s) {
  bool only_space = true;
  for_each_char(s, [&](UChar32 c, std::string_view) { only_space = only_space && u_isUWhiteSpace(c); });
  return only_space;
}

std::string strip_apostrophes(std::string s) {
  std::size_t a = s.find_first_not_of('\'');
  if (a == std::string::npos) return {};
  std::size_t b = s.find_last_not_of('\'');
  return s.substr(a, b - a + 1);
}

std::string error_text(lxw_error e) { return lxw_strerror(e); }

std::string utf8_path(const std::filesystem::path& p) {
  auto u = p.u8string();
  return std::string(u.begin(), u.end());
}

// A name no other file in the folder has, so nothing there is overwritten or followed.
std::filesystem::path temporary_beside(const std::filesystem::path& path) {
  std::random_device rd;
  char buf[40];
  std::snprintf(buf, sizeof buf, ".orvanta-%08x%08x.xlsx.tmp", rd(), rd());
  return path.parent_path() / buf;
}

WorkbookFormats make_formats(lxw_workbook* wb) {
  WorkbookFormats f;
  auto base = [&](double size, bool bold) {
    lxw_format* x = workbook_add_format(wb);
    format_set_font_name(x, "Calibri");
    format_set_font_size(x, size);
    if (bold) format_set_bold(x);
    return x;
  };
  const char* numbers[] = {nullptr, "#,##0", "[h]:mm:ss", "0.0%"};
  for (std::size_t k = 0; k < 4; ++k) {
    for (bool bold : {false, true}) {
      lxw_format* x = base(10, bold);
      if (numbers[k]) format_set_num_format(x, numbers[k]);
      f.at[k * 2 + (bold ? 1 : 0)] = x;
    }
  }
  f.at[FMT_HEADER] = base(10, true);
  format_set_pattern(f.at[FMT_HEADER], LXW_PATTERN_SOLID);
  format_set_bg_color(f.at[FMT_HEADER], 0xEEF3FA);
  f.at[FMT_TITLE] = base(14, true);
  for (bool bold : {false, true}) {
    lxw_format* x = base(10, bold);
    format_set_num_format(x, "#,##0.0");
    f.at[bold ? FMT_DECIMAL_BOLD : FMT_DECIMAL] = x;
  }
  return f;
}

lxw_error write_row(lxw_worksheet* ws, lxw_row_t r, const Row& row, const WorkbookFormats& f, bool bold) {
  for (std::size_t j = 0; j < row.size(); ++j) {
    if (j >= LXW_COL_MAX) return LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE;
    auto e = static_cast<lxw_error>(write_report_cell(ws, r, static_cast<lxw_col_t>(j), row[j], f, bold));
    if (e != LXW_NO_ERROR) return e;
  }
  return LXW_NO_ERROR;
}

lxw_error write_sheet(lxw_worksheet* ws, const ExportTable& t, const std::string& subtitle, const WorkbookFormats& f) {
  lxw_error e = worksheet_write_string(ws, 0, 0, t.title.c_str(), f.at[FMT_TITLE]);
  if (e == LXW_NO_ERROR) e = worksheet_write_string(ws, 1, 0, subtitle.c_str(), nullptr);
  for (std::size_t j = 0; e == LXW_NO_ERROR && j < t.headers.size(); ++j) {
    if (j >= LXW_COL_MAX) return LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE;
    e = worksheet_write_string(ws, 3, static_cast<lxw_col_t>(j), t.headers[j].c_str(), f.at[FMT_HEADER]);
  }
  std::size_t r = 4;
  // The rows as shown: a search's selection, in the view's current order.
  const std::size_t shown = t.selection ? t.selection->size() : t.rows.size();
  for (std::size_t i = 0; i < shown; ++i) {
    if (e != LXW_NO_ERROR) return e;
    if (r >= LXW_ROW_MAX) return LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE;
    const std::size_t at = t.selection ? (*t.selection)[i] : i;
    if (at >= t.rows.size()) return LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE;
    e = write_row(ws, static_cast<lxw_row_t>(r++), t.rows[at], f, false);
  }
  if (e == LXW_NO_ERROR && t.totals) {
    if (r >= LXW_ROW_MAX) return LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE;
    e = write_row(ws, static_cast<lxw_row_t>(r), *t.totals, f, true);
  }
  if (e != LXW_NO_ERROR) return e;
  e = worksheet_set_column(ws, 0, 0, std::max(static_cast<double>(t.first_col_width) / 6.5, 14.0), nullptr);
  if (e == LXW_NO_ERROR && t.headers.size() > 1) {
    if (t.headers.size() - 1 >= LXW_COL_MAX) return LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE;
    e = worksheet_set_column(ws, 1, static_cast<lxw_col_t>(t.headers.size() - 1), 13.0, nullptr);
  }
  if (e == LXW_NO_ERROR) worksheet_freeze_panes(ws, 4, 1);
  return e;
}

// The sheet names of export_sheet_names, from the tables' titles.
std::vector<std::string> sheet_names_of(const std::vector<std::string_view>& titles) {
  std::set<std::string> taken{case_folded("History")};
  std::vector<std::string> names;
  for (std::string_view title : titles) {
    std::string name = strip_apostrophes(make_sheet_name(title, kSheetNameChars));
    if (blank(name)) name = kUntitled;
    const std::string base = name;
    for (int n = 2; taken.count(case_folded(name)); ++n) name = take_chars(base, kNumberedChars) + " " + std::to_string(n);
    taken.insert(case_folded(name));
    names.push_back(std::move(name));
  }
  return names;
}

// Adds every sheet; the error text of the first failure.
std::optional<std::string> fill_workbook(lxw_workbook* wb, const std::vector<ExportTable>& tables, std::string_view title,
                                         std::string_view period) {
  WorkbookFormats formats = make_formats(wb);
  if (tables.empty()) {
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    if (!ws) return error_text(LXW_ERROR_MEMORY_MALLOC_FAILED);
    lxw_error e = worksheet_write_string(ws, 0, 0, kNoTables, nullptr);
    if (e != LXW_NO_ERROR) return error_text(e);
    return std::nullopt;
  }
  std::vector<std::string_view> titles;
  for (const ExportTable& t : tables) titles.push_back(t.title);
  std::vector<std::string> names = sheet_names_of(titles);
  std::string subtitle = std::string(title) + " · " + std::string(period);
  for (std::size_t i = 0; i < tables.size(); ++i) {
    if (lxw_error e = workbook_validate_sheet_name(wb, names[i].c_str()); e != LXW_NO_ERROR) return error_text(e);
    lxw_worksheet* ws = workbook_add_worksheet(wb, names[i].c_str());
    if (!ws) return error_text(LXW_ERROR_CREATING_TMPFILE);
    if (lxw_error e = write_sheet(ws, tables[i], subtitle, formats); e != LXW_NO_ERROR) return error_text(e);
  }
  return std::nullopt;
}

}  // namespace

std::vector<const Table*> collect_export_tables(const std::vector<ViewBlock>& view) {
  std::vector<const Table*> out;
  for (const ViewBlock& b : view) {
    if (auto* t = std::get_if<TableBlock>(&b)) out.push_back(&t->table);
    if (auto* g = std::get_if<TableGroupBlock>(&b))
      for (const Table& t : g->tables) out.push_back(&t);
  }
  return out;
}

int write_report_cell(lxw_worksheet* sheet, std::uint32_t row, std::uint16_t column, const Cell& cell,
                      const WorkbookFormats& formats, bool bold) {
  const std::size_t b = bold ? 1 : 0;
  auto text = [&] {
    // The library wants a C string; the scratch keeps its room from cell to cell.
    thread_local std::string scratch;
    scratch.assign(cell.text);
    return worksheet_write_string(sheet, row, column, scratch.c_str(), formats.at[FMT_TEXT + b]);
  };
  auto number = [&](double v, std::size_t fmt) {
    // NaN or infinity would be written as a word no reader accepts.
    if (!std::isfinite(v)) return text();
    return worksheet_write_number(sheet, row, column, v, formats.at[fmt + b]);
  };
  switch (cell.kind) {
    case CellKind::Count:
    case CellKind::Heat: return number(cell.value, std::trunc(cell.value) == cell.value ? FMT_COUNT : FMT_DECIMAL);
    case CellKind::Duration: return number(cell.value / 86400.0, FMT_DURATION);
    case CellKind::Percent: return cell.value >= 0 ? number(cell.value, FMT_PERCENT) : text();
    case CellKind::Text:
    case CellKind::Timestamp: break;
  }
  return text();
}

std::string make_sheet_name(std::string_view title, std::size_t limit) {
  std::string out;
  std::size_t kept = 0;
  for_each_char(title, [&](UChar32 c, std::string_view bytes) {
    if (kept >= limit) return;
    if (c < 0x20 || c == '[' || c == ']' || c == ':' || c == '*' || c == '?' || c == '/' || c == '\\') return;
    out += bytes;
    ++kept;
  });
  return out;
}

std::string take_chars(std::string_view text, std::size_t n) {
  std::string out;
  std::size_t kept = 0;
  for_each_char(text, [&](UChar32, std::string_view bytes) {
    if (kept++ < n) out += bytes;
  });
  return out;
}

std::vector<std::string> export_sheet_names(const std::vector<const Table*>& tables) {
  std::vector<std::string_view> titles;
  for (const Table* t : tables) titles.push_back(t->title);
  return sheet_names_of(titles);
}

WorkbookSource workbook_source(const std::vector<ViewBlock>& view) {
  WorkbookSource source;
  for (const Table* t : collect_export_tables(view))
    source.tables.push_back(ExportTable{t->title, t->headers, t->rows, t->selection, t->totals, t->first_col_width});
  return source;
}

std::optional<std::string> write_report_xlsx(const std::vector<ViewBlock>& view, std::string_view title,
                                             std::string_view period, const std::filesystem::path& path,
                                             XlsxOptions options) {
  return write_report_xlsx(workbook_source(view), title, period, path, options);
}

std::optional<std::string> write_report_xlsx(const WorkbookSource& source, std::string_view title,
                                             std::string_view period, const std::filesystem::path& path,
                                             XlsxOptions options) {
  const std::filesystem::path tmp = temporary_beside(path);
  if (auto err = platform::create_new_file(tmp, options.owner_only)) return *err;
  auto discard = [&] {
    std::error_code ec;
    std::filesystem::remove(tmp, ec);
  };
  const std::string tmp_name = utf8_path(tmp);
  lxw_workbook_options lxw_options{};
  lxw_options.constant_memory = options.constant_memory ? LXW_TRUE : LXW_FALSE;
  lxw_workbook* wb = workbook_new_opt(tmp_name.c_str(), &lxw_options);
  if (!wb) {
    discard();
    return error_text(LXW_ERROR_MEMORY_MALLOC_FAILED);
  }
  if (auto err = fill_workbook(wb, source.tables, title, period)) {
    lxw_workbook_free(wb);  // frees without writing
    discard();
    return err;
  }
  if (lxw_error e = workbook_close(wb); e != LXW_NO_ERROR) {
    discard();
    return error_text(e);
  }
  if (auto err = platform::rename_over(tmp, path)) {
    discard();
    return *err;
  }
  return std::nullopt;
}
