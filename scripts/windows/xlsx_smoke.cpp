// libxlsxwriter under Wine: a small workbook with Greek text, numbers and formats, written
// to a file with a Greek name in the folder given; the caller checks it with Python's zipfile.
// Usage: xlsx_smoke FOLDER
#include <xlsxwriter.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: xlsx_smoke FOLDER\n");
    return 2;
  }
  std::string path = std::string(argv[1]) + "/Αναφορά κλήσεων.xlsx";
  lxw_workbook* wb = workbook_new(path.c_str());
  if (!wb) {
    std::fprintf(stderr, "workbook_new failed for %s\n", path.c_str());
    return 1;
  }
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Κλήσεις");
  lxw_format* bold = workbook_add_format(wb);
  format_set_bold(bold);
  lxw_format* money = workbook_add_format(wb);
  format_set_num_format(money, "#,##0.00");
  worksheet_write_string(ws, 0, 0, "Ουρά", bold);
  worksheet_write_string(ws, 0, 1, "Κλήσεις", bold);
  worksheet_write_string(ws, 0, 2, "Μέση αναμονή (s)", bold);
  worksheet_write_string(ws, 1, 0, "Πωλήσεις", nullptr);
  worksheet_write_number(ws, 1, 1, 1234, nullptr);
  worksheet_write_number(ws, 1, 2, 1234.5, money);
  worksheet_write_string(ws, 2, 0, "Υποστήριξη", nullptr);
  worksheet_write_number(ws, 2, 1, 56, nullptr);
  worksheet_write_number(ws, 2, 2, 0.25, money);
  worksheet_set_column(ws, 0, 0, 24, nullptr);
  worksheet_freeze_panes(ws, 1, 0);
  lxw_error err = workbook_close(wb);
  if (err != LXW_NO_ERROR) {
    std::fprintf(stderr, "workbook_close: %s\n", lxw_strerror(err));
    return 1;
  }
  std::printf("wrote %s\n", path.c_str());
  return 0;
}
