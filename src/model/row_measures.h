// Each row's character count of every column after the first, kept so that the column
// widths of any choice of a table's rows take one pass over numbers instead of texts
// (measure_rows and column_widths in model/table_layout.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct RowMeasures {
  std::size_t columns = 0;           // counts per row: the headers but the first
  std::vector<std::uint8_t> chars;  // row-major; kSaturated for a longer text (measured again)
  static constexpr std::uint8_t kSaturated = 0xFF;
};
