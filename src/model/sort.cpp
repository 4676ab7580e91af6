#include "model/sort.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <numeric>

namespace {
// Classes in display order: numbers, numbers without a value (NaN), texts. The class
// order is the same in both directions so that the comparison stays a strict weak order
// even in a column that mixes kinds.
int cell_class(const Cell& c) {
  if (c.kind == CellKind::Text) return 2;
  return std::isnan(c.value) ? 1 : 0;
}

bool within_class_less(const Cell& a, const Cell& b, int cls) {
  if (cls == 0) return a.value < b.value;
  if (cls == 2) return std::string_view(a.text) < std::string_view(b.text);  // unsigned bytes
  return false;
}

std::optional<Cell> cell_at(const Row& row, std::size_t column) {
  if (column < row.size()) return row[column];
  return std::nullopt;
}
}  // namespace

bool cell_before(const Cell& a, const Cell& b, bool ascending) {
  int ca = cell_class(a), cb = cell_class(b);
  if (ca != cb) return ca < cb;
  return ascending ? within_class_less(a, b, ca) : within_class_less(b, a, ca);
}

bool click_sorts_ascending(const std::optional<SortState>& sort, std::size_t column, const Row* first_shown) {
  if (sort && sort->column == column) return !sort->ascending;
  if (!first_shown) return true;
  const std::optional<Cell> first = cell_at(*first_shown, column);
  return !first || first->kind == CellKind::Text;
}

namespace {
// Below this many pairs a comparison sort beats the passes over the buckets.
constexpr std::size_t kRadixFrom = 1024;

// Room the sorts reuse: fresh memory costs more than the passes over it.
struct SortScratch {
  std::vector<std::uint64_t> keys, keys2;
  std::vector<std::uint32_t> vals, vals2;
  std::vector<std::uint32_t> count;
};

// A stable sort of the pairs (keys[i], vals[i]), i below n, by key: a digit a pass, lowest
// first; a pass whose digit is the same for every key is skipped.
void radix_sort(std::uint64_t* keys, std::uint32_t* vals, std::size_t n, SortScratch& s) {
  if (n < 2) return;
  if (s.keys2.size() < n) s.keys2.resize(n);
  if (s.vals2.size() < n) s.vals2.resize(n);
  if (n < kRadixFrom) {
    std::uint32_t* at = s.vals2.data();
    std::iota(at, at + n, 0u);
    std::stable_sort(at, at + n, [&](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
    std::uint64_t* k = s.keys2.data();
    for (std::size_t i = 0; i < n; ++i) k[i] = keys[at[i]];
    for (std::size_t i = 0; i < n; ++i) at[i] = vals[at[i]];
    std::copy(k, k + n, keys);
    std::copy(at, at + n, vals);
    return;
  }
  // 11-bit digits: six passes whose 2,048 buckets stay in the caches.
  constexpr int kBits = 11, kPasses = 6;
  constexpr std::size_t kBuckets = std::size_t{1} << kBits;
  s.count.assign(kPasses * kBuckets, 0);
  for (std::size_t i = 0; i < n; ++i)
    for (int d = 0; d < kPasses; ++d)
      ++s.count[static_cast<std::size_t>(d) * kBuckets + ((keys[i] >> (kBits * d)) & (kBuckets - 1))];
  std::uint64_t *from_k = keys, *to_k = s.keys2.data();
  std::uint32_t *from_v = vals, *to_v = s.vals2.data();
  for (int d = 0; d < kPasses; ++d) {
    std::uint32_t* c = s.count.data() + static_cast<std::size_t>(d) * kBuckets;
    const int shift = kBits * d;
    if (c[(from_k[0] >> shift) & (kBuckets - 1)] == n) continue;
    std::uint32_t sum = 0;
    for (std::size_t b = 0; b < kBuckets; ++b) {
      const std::uint32_t here = c[b];
      c[b] = sum;
      sum += here;
    }
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint32_t at = c[(from_k[i] >> shift) & (kBuckets - 1)]++;
      to_k[at] = from_k[i];
      to_v[at] = from_v[i];
    }
    std::swap(from_k, to_k);
    std::swap(from_v, to_v);
  }
  if (from_k != keys) {
    std::copy(from_k, from_k + n, keys);
    std::copy(from_v, from_v + n, vals);
  }
}

void radix_sort(std::vector<std::uint64_t>& keys, std::vector<std::uint32_t>& vals) {
  SortScratch s;
  radix_sort(keys.data(), vals.data(), keys.size(), s);
}

// Seven bytes of `s` from `depth` (zeros past its end) above the count of bytes left
// (at most 8, which stands for more than seven): equal keys with a count below 8 are equal
// texts, and a shorter text, a prefix of the longer ones with the same key, comes first.
std::uint64_t chunk_key(std::string_view s, std::size_t depth) {
  const std::size_t rest = s.size() - depth;
  const std::size_t take = std::min<std::size_t>(rest, 7);
  std::uint64_t k = 0;
  for (std::size_t b = 0; b < take; ++b) k |= std::uint64_t{static_cast<unsigned char>(s[depth + b])} << (56 - 8 * b);
  return k | std::min<std::size_t>(rest, 8);
}

// Orders idx[0, n) by the texts' bytes from `depth` on (every text is at least that long
// and the texts agree before it): seven bytes at a time, then each run that agrees on
// them and goes on, from there. eq[i] becomes 1 where idx[i]'s text equals idx[i - 1]'s
// (eq[0], the run's first, is its caller's).
void order_texts(const std::vector<std::string_view>& texts, std::uint32_t* idx, std::uint8_t* eq, std::size_t n,
                 std::size_t depth, SortScratch& s) {
  if (n < 2) return;
  auto rest = [&](std::uint32_t i) { return texts[i].substr(depth); };
  if (n <= 64) {
    std::sort(idx, idx + n, [&](std::uint32_t a, std::uint32_t b) { return rest(a) < rest(b); });
    for (std::size_t i = 1; i < n; ++i) eq[i] = rest(idx[i]) == rest(idx[i - 1]);
    return;
  }
  // A run of one text repeated (a name on every row) needs no more passes.
  const std::string_view first = rest(idx[0]);
  if (std::all_of(idx + 1, idx + n, [&](std::uint32_t i) { return rest(i) == first; })) {
    std::fill(eq + 1, eq + n, std::uint8_t{1});
    return;
  }
  if (s.keys.size() < n) s.keys.resize(n);
  std::uint64_t* keys = s.keys.data();
  for (std::size_t i = 0; i < n; ++i) keys[i] = chunk_key(texts[idx[i]], depth);
  radix_sort(keys, idx, n, s);
  // Marks first (2: agrees with the one before and goes on), so that the runs below can
  // use the scratch again.
  for (std::size_t i = 0; i < n;) {
    std::size_t j = i + 1;
    while (j < n && keys[j] == keys[i]) ++j;
    if (i > 0) eq[i] = 0;
    const std::uint8_t mark = (keys[i] & 0xFF) == 8 ? 2 : 1;
    std::fill(eq + i + 1, eq + j, mark);
    i = j;
  }
  for (std::size_t i = 0; i < n;) {
    std::size_t j = i + 1;
    while (j < n && eq[j] == 2) ++j;
    if (j - i > 1) order_texts(texts, idx + i, eq + i, j - i, depth + 7, s);
    i = j;
  }
}

// The texts' order and, along it, which equal the one before.
std::vector<std::uint32_t> ordered_texts(const std::vector<std::string_view>& texts, std::vector<std::uint8_t>& eq) {
  std::vector<std::uint32_t> idx(texts.size());
  std::iota(idx.begin(), idx.end(), 0u);
  eq.assign(texts.size(), 0);
  SortScratch scratch;
  order_texts(texts, idx.data(), eq.data(), idx.size(), 0, scratch);
  return idx;
}

// A number's bits, reordered so that unsigned order is the numbers' order (-0 as 0).
std::uint64_t number_key(double v) {
  if (v == 0) v = 0;
  std::uint64_t u;
  std::memcpy(&u, &v, sizeof u);
  return (u >> 63) ? ~u : (u | (std::uint64_t{1} << 63));
}
}  // namespace

std::vector<std::uint32_t> text_order(const std::vector<std::string_view>& texts) {
  std::vector<std::uint8_t> eq;
  return ordered_texts(texts, eq);
}

ColumnSortKeys column_sort_keys(RowSpan rows, std::size_t column) {
  ColumnSortKeys k;
  const std::size_t n = rows.size();
  k.cls.assign(n, 0);
  k.key.assign(n, 0);
  std::vector<std::string_view> texts;
  std::vector<std::uint32_t> text_rows;
  if (n == 0) return k;
  // Read straight from the table's arrays: the cells lie row after row, so the gathering
  // walks them in order.
  const RowStore& s = *rows.store();
  texts.reserve(n);
  text_rows.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t at = s.starts[i] + column;
    if (at >= s.starts[i + 1]) {
      k.cls[i] = 3;  // a row too short for the column (a builder fault) goes last
      continue;
    }
    const PackedCell& c = s.cells[at];
    if (c.kind() == CellKind::Text) {
      k.cls[i] = 2;
      texts.emplace_back(s.texts.data() + c.at, c.size());
      text_rows.push_back(static_cast<std::uint32_t>(i));
    } else if (const double value = s.value(i, column); std::isnan(value)) {
      k.cls[i] = 1;
    } else {
      k.key[i] = number_key(value);
    }
  }
  std::vector<std::uint8_t> eq;
  const std::vector<std::uint32_t> order = ordered_texts(texts, eq);
  std::uint64_t rank = 0;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i > 0 && !eq[i]) ++rank;
    k.key[text_rows[order[i]]] = rank;
  }
  k.mixed = n > 0 && std::any_of(k.cls.begin(), k.cls.end(), [&](std::uint8_t c) { return c != k.cls[0]; });
  return k;
}

void sort_selection(std::vector<std::uint32_t>& selection, const ColumnSortKeys& keys, bool ascending) {
  const std::size_t n = selection.size();
  std::vector<std::uint64_t> k(n);
  for (std::size_t i = 0; i < n; ++i) k[i] = ascending ? keys.key[selection[i]] : ~keys.key[selection[i]];
  radix_sort(k, selection);
  if (!keys.mixed) return;
  // The classes keep their order in both directions: one stable pass by class.
  std::array<std::size_t, 5> start{};
  for (std::uint32_t i : selection) ++start[keys.cls[i] + 1];
  for (std::size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
  std::vector<std::uint32_t> out(n);
  for (std::uint32_t i : selection) out[start[keys.cls[i]]++] = i;
  selection.swap(out);
}

void sort_table_by_column(Table& table, std::size_t column) {
  if (column >= table.headers.size()) return;
  const Row first = shown_row_count(table) ? shown_row(table, 0) : Row();
  const bool ascending =
      click_sorts_ascending(table.sort, column, shown_row_count(table) ? &first : nullptr);
  table.sort = SortState{column, ascending};
  const ColumnSortKeys keys = column_sort_keys(table.rows, column);
  if (table.selection) {
    // The shown rows are reordered by their indices; the rows themselves stay in place.
    sort_selection(*table.selection, keys, ascending);
    return;
  }
  std::vector<std::uint32_t> order(table.rows.size());
  std::iota(order.begin(), order.end(), 0u);
  sort_selection(order, keys, ascending);
  table.rows.reorder(order);
}

double answered_key(JsonRef row) { return num(row, "answered"); }

bool answered_count_before(double a, double b) {
  if (std::isnan(a)) return false;
  return std::isnan(b) || a > b;
}

bool answered_before(JsonRef a, JsonRef b) { return answered_count_before(answered_key(a), answered_key(b)); }

void insert_row_by_answered(std::vector<JsonRef>& rows, JsonRef row) {
  rows.insert(std::upper_bound(rows.begin(), rows.end(), row, answered_before), row);
}

bool numeric_string_less(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}
