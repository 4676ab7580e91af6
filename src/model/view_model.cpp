/*
 * Packs table rows into the flat arrays of a RowStore and reads them back as cells. A new row
 * passes cell by cell through append_cell, which puts the text, a nonzero value and a link into
 * separate arrays, and end_row then closes it; until that call the cells belong to no row. Reading
 * goes the other way: a Row knows its store and index, and RowStore::cell gathers the parts again.
 * The arrays depend on each other's order, so copying and reordering rows must carry cells, values
 * and links along together.
 */
#include "model/view_model.h"

Table new_table(std::string id, std::string title, std::vector<std::string> headers) {
  Table t;
  t.id = std::move(id);
  t.title = std::move(title);
  t.headers = std::move(headers);
  return t;
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <stdexcept>

namespace {
// A text's bytes that fit a packed cell: at most kMaxSize, cut before a UTF-8 sequence
// that would not fit whole.
std::string_view packable(std::string_view s) {
  if (s.size() <= PackedCell::kMaxSize) return s;
  // s[n] is the first byte left out. If it continues a character, the cut moves back to that
  // character's first byte: a three-byte sign starting one byte before the limit is dropped whole.
  std::size_t n = PackedCell::kMaxSize;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return s.substr(0, n);
}

// Cells, starts and links keep 32-bit positions. The check throws rather than letting a larger one
// wrap round to a wrong place.
std::uint32_t offset_of(std::size_t at) {
  if (at > 0xFFFFFFFFu) throw std::length_error("table texts beyond 4 GiB");
  return static_cast<std::uint32_t>(at);
}

// Longer texts are rarely repeated, and comparing them costs more than it saves.
constexpr std::size_t kInternedSize = 128;

// Where `text` is kept in the buffer: an earlier copy, or a new one at its end.
std::uint32_t place_text(RowStore& s, std::size_t column, std::string_view text) {
  if (text.empty()) {
    // Any zero byte ends an empty text: the one after the last text, when there is one.
    if (s.texts.empty()) s.texts.push_back('\0');
    return offset_of(s.texts.size() - 1);
  }
  // Fixed before the lookup, because the interner remembers this offset for a text it does not
  // find.
  const std::uint32_t at = offset_of(s.texts.size());
  if (text.size() <= kInternedSize && s.interner.looks_up(column))
    if (std::optional<std::uint32_t> earlier = s.interner.find_or_add(s.texts, column, text, at)) return *earlier;
  // The interner may just have recorded `at` for this text, so the bytes have to land exactly
  // there, before anything else is appended.
  s.texts.insert(s.texts.end(), text.begin(), text.end());
  s.texts.push_back('\0');
  return at;
}

void append_cell(RowStore& s, std::size_t column, std::string_view text, const std::optional<std::string_view>& link,
                 double value, bool bad, bool good, CellKind kind) {
  // Cut first, so that the size fits its 24 bits and cannot spill into the kind bits above them.
  text = packable(text);
  // +0 is what most cells hold and is not kept; -0, NaN and every other value are.
  const bool valued = !(value == 0.0 && !std::signbit(value));
  PackedCell c;
  c.at = place_text(s, column, text);
  // A five-byte text of kind Duration (2) gives 5 + 2 * 2^24 = 33554437 before the flags are
  // added.
  c.bits = static_cast<std::uint32_t>(text.size()) | (static_cast<std::uint32_t>(kind) << PackedCell::kSizeBits) |
           (bad ? PackedCell::kBad : 0u) | (good ? PackedCell::kGood : 0u) | (link ? PackedCell::kLink : 0u) |
           (valued ? PackedCell::kValue : 0u);
  if (link) {
    // The cell is not yet appended, so cells.size() is its index. Links thus stay in ascending
    // cell order, which the binary search in link_at needs.
    s.links.push_back({offset_of(s.cells.size()), offset_of(s.link_texts.size()), offset_of(link->size())});
    s.link_texts.insert(s.link_texts.end(), link->begin(), link->end());
  }
  if (valued) s.values.push_back(value);
  s.cells.push_back(c);
}

// Both arrays hold one entry more than there are rows, the last being where the next row begins.
// After a first row of 3 cells, 2 of them with values, starts is {0, 3} and value_starts {0, 2}.
void end_row(RowStore& s) {
  s.starts.push_back(offset_of(s.cells.size()));
  s.value_starts.push_back(offset_of(s.values.size()));
}

template <typename T>
std::size_t held(const std::vector<T>& v) {
  return v.capacity() * sizeof(T);
}

// Slots keep this 32-bit hash, so growing needs no text. Equal hashes only shortlist a slot; the
// bytes are still compared.
std::uint32_t text_hash(std::string_view text) { return static_cast<std::uint32_t>(std::hash<std::string_view>{}(text)); }
}  // namespace

namespace {
// How many texts a column has looked up before its share found again decides whether it
// goes on, and how many distinct texts a table remembers at most.
constexpr std::uint32_t kTrialTexts = 256;
// Once this many are remembered, lookups go on but new texts are no longer added.
constexpr std::size_t kMaxRemembered = std::size_t{1} << 20;
// Columns from index 63 on share one set of counters.
constexpr std::size_t kMaxColumns = 64;
}  // namespace

bool TextInterner::looks_up(std::size_t column) const {
  column = std::min(column, kMaxColumns - 1);
  if (column >= columns_.size()) return true;
  // At 256 tries, 64 hits keep the lookups going (64 * 4 = 256) and 63 end them. A column that
  // falls below stays off, since its tries and hits no longer change.
  const Column& c = columns_[column];
  // On where a quarter or more of the texts so far were there already.
  return c.tries < kTrialTexts || std::uint64_t{c.hits} * 4 >= c.tries;
}

std::optional<std::uint32_t> TextInterner::find_or_add(const std::vector<char>& buffer, std::size_t column,
                                                       std::string_view text, std::uint32_t at) {
  column = std::min(column, kMaxColumns - 1);
  if (columns_.size() <= column) columns_.resize(column + 1);
  Column& col = columns_[column];
  ++col.tries;
  if (slots_.empty()) slots_.resize(16);  // most tables are small
  const std::uint32_t hash = text_hash(text);
  // Works as a remainder because the slot count is a power of two: it starts at 16 and only
  // doubles.
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash & mask;
  // Steps to the next slot on a collision. The loop ends because at least half the slots are kept
  // empty.
  for (; slots_[i].size != 0; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.hash == hash && slot.size == text.size() && std::memcmp(buffer.data() + slot.at, text.data(), text.size()) == 0) {
      ++col.hits;
      return slot.at;
    }
  }
  if (used_ < kMaxRemembered) {
    slots_[i] = Slot{at, static_cast<std::uint32_t>(text.size()), hash};
    // Doubles as soon as more than half the slots are used: the ninth text in 16 slots makes it
    // 32.
    if (++used_ * 2 > slots_.size()) grow();
  }
  return std::nullopt;
}

void TextInterner::grow() {
  std::vector<Slot> old(slots_.size() * 2);
  // After the swap `slots_` is the empty, doubled array and `old` holds the entries to place
  // again. They are all different, so finding a free slot is enough.
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.size == 0) continue;
    std::size_t i = slot.hash & mask;
    while (slots_[i].size != 0) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

const RowStore::LinkAt* RowStore::link_at(std::size_t cell) const {
  // The flag spares cells without a link the binary search.
  if (!cells[cell].has_link()) return nullptr;
  auto it = std::lower_bound(links.begin(), links.end(), cell,
                             [](const LinkAt& l, std::size_t c) { return l.cell < c; });
  return it == links.end() || it->cell != cell ? nullptr : &*it;
}

std::optional<std::string_view> RowStore::link(std::size_t cell) const {
  const LinkAt* l = link_at(cell);
  if (!l) return std::nullopt;
  return std::string_view(link_texts.data() + l->at, l->size);
}

double RowStore::value(std::size_t row, std::size_t i) const {
  const std::size_t first = starts[row];
  if (!cells[first + i].has_value()) return 0.0;
  std::size_t v = value_starts[row];
  // Cells holding +0 have no entry in `values`, so the position comes from counting the valued
  // cells before this one. In a row of 5, 0, 7 the third cell has one before it and reads the
  // row's second value.
  for (std::size_t k = first; k < first + i; ++k) v += cells[k].has_value() ? 1 : 0;
  return values[v];
}

Cell RowStore::cell(std::size_t row, std::size_t i) const {
  const std::size_t k = starts[row] + i;
  const PackedCell& p = cells[k];
  Cell c;
  c.text = std::string_view(texts.data() + p.at, p.size());
  if (p.has_link()) c.link = link(k);
  c.value = value(row, i);
  c.bad = (p.bits & PackedCell::kBad) != 0;
  c.good = (p.bits & PackedCell::kGood) != 0;
  c.kind = p.kind();
  return c;
}

std::size_t RowStore::bytes() const {
  return held(cells) + held(starts) + held(value_starts) + held(values) + held(texts) + held(links) +
         held(link_texts) + interner.bytes();
}

// Checks the index and throws, which operator[] does not.
Cell Row::at(std::size_t i) const {
  if (i >= size()) throw std::out_of_range("Row::at");
  return (*this)[i];
}

bool Row::operator==(const Row& o) const {
  if (size() != o.size()) return false;
  for (std::size_t i = 0; i < size(); ++i)
    if (!((*this)[i] == o[i])) return false;
  return true;
}

bool Row::operator==(const NewRow& o) const {
  if (size() != o.size()) return false;
  for (std::size_t i = 0; i < size(); ++i) {
    const Cell c = (*this)[i];
    const NewCell& n = o[i];
    const bool same_link = c.link.has_value() == n.link.has_value() && (!c.link || *c.link == *n.link);
    // Values are compared as doubles, so a NaN makes the rows differ, even against the same NaN.
    if (c.text != n.text || !same_link || !(c.value == n.value) || c.bad != n.bad || c.good != n.good ||
        c.kind != n.kind)
      return false;
  }
  return true;
}

// Creates the store on first use. A table without one counts as having no rows, which is why the
// readers accept a null store.
RowStore& TableRows::store() {
  if (!store_) store_ = std::make_unique<RowStore>();
  return *store_;
}

Row TableRows::at(std::size_t i) const {
  if (i >= size()) throw std::out_of_range("TableRows::at");
  return (*this)[i];
}

void TableRows::push_back(const NewRow& row) {
  RowStore& s = store();
  for (std::size_t i = 0; i < row.size(); ++i) {
    const NewCell& c = row[i];
    std::optional<std::string_view> link;
    if (c.link) link = std::string_view(*c.link);
    append_cell(s, i, c.text, link, c.value, c.bad, c.good, c.kind);
  }
  end_row(s);
}

// Three cases: a default Row adds an empty row, a row of another table is unpacked and packed
// again into this one's buffers, and a row of this table is copied without adding any text.
void TableRows::push_back(Row row) {
  if (!row.store()) {
    end_row(store());
    return;
  }
  if (row.store() != store_.get()) {
    const RowStore& from = *row.store();
    RowStore& s = store();
    for (std::size_t i = 0; i < row.size(); ++i) {
      const Cell c = from.cell(row.index(), i);
      append_cell(s, i, c.text, c.link, c.value, c.bad, c.good, c.kind);
    }
    end_row(s);
    return;
  }
  // One of these very rows: its texts stay where they are and serve the copy too. The
  // arrays may move as they grow, so the row is read by index, never by reference.
  RowStore& s = *store_;
  // The bounds are taken before anything is appended, so the loop covers just the original cells
  // and not the copies it adds.
  const std::size_t first = s.starts[row.index()], count = row.size();
  const std::size_t value_first = s.value_starts[row.index()];
  std::size_t v = value_first;
  for (std::size_t k = first; k < first + count; ++k) {
    const PackedCell p = s.cells[k];
    if (const RowStore::LinkAt* found = s.link_at(k)) {
      const RowStore::LinkAt l = *found;  // read before the links grow
      // The copy gets its own entry under the new cell index, but shares the link's text.
      s.links.push_back({offset_of(s.cells.size()), l.at, l.size});
    }
    if (p.has_value()) {
      const double value = s.values[v++];
      s.values.push_back(value);
    }
    s.cells.push_back(p);
  }
  end_row(s);
}

void TableRows::reserve(std::size_t rows, std::size_t cells, std::size_t text_bytes) {
  RowStore& s = store();
  s.starts.reserve(s.starts.size() + rows);
  s.value_starts.reserve(s.value_starts.size() + rows);
  // Zero means the caller gave no estimate, and the array then grows as needed.
  if (cells) s.cells.reserve(s.cells.size() + cells);
  if (text_bytes) s.texts.reserve(s.texts.size() + text_bytes);
}

void TableRows::reorder(const std::vector<std::uint32_t>& order) {
  if (!store_) return;
  RowStore& old = *store_;
  // Rows are built in a second store, because moving them within one would overwrite cells still
  // to be read. Any Row or RowSpan taken earlier points at the old store, which is gone when this
  // returns.
  auto next = std::make_unique<RowStore>();
  next->cells.reserve(old.cells.size());
  next->starts.reserve(old.starts.size());
  next->value_starts.reserve(old.value_starts.size());
  next->values.reserve(old.values.size());
  next->links.reserve(old.links.size());
  for (std::uint32_t r : order) {
    // Values are read in step with the cells, so `v` must advance for valued cells only.
    std::size_t v = old.value_starts[r];
    for (std::size_t k = old.starts[r]; k < old.starts[r + 1]; ++k) {
      const PackedCell& p = old.cells[k];
      if (const RowStore::LinkAt* l = old.link_at(k)) next->links.push_back({offset_of(next->cells.size()), l->at, l->size});
      if (p.has_value()) next->values.push_back(old.values[v++]);
      next->cells.push_back(p);
    }
    end_row(*next);
  }
  // The texts stay where they were: only the cells that point at them move.
  next->texts = std::move(old.texts);
  next->link_texts = std::move(old.link_texts);
  // Its remembered offsets still hold, because the text buffer is taken over unchanged.
  next->interner = std::move(old.interner);
  store_ = std::move(next);
}

void TableRows::shrink_to_fit() {
  if (!store_) return;
  // Rows can still be added later, but their texts are then matched only against those added after
  // this point.
  store_->interner.clear();
  store_->cells.shrink_to_fit();
  store_->starts.shrink_to_fit();
  store_->value_starts.shrink_to_fit();
  store_->values.shrink_to_fit();
  store_->texts.shrink_to_fit();
  store_->links.shrink_to_fit();
  store_->link_texts.shrink_to_fit();
}

bool TableRows::operator==(const TableRows& o) const {
  if (size() != o.size()) return false;
  for (std::size_t i = 0; i < size(); ++i)
    if (!((*this)[i] == o[i])) return false;
  return true;
}

// Copies the texts out of the table's buffers, so the result can be changed and outlive the table.
NewRow to_new_row(Row row) {
  NewRow out;
  out.reserve(row.size());
  for (const Cell& c : row) {
    NewCell n;
    n.text = std::string(c.text);
    // A missing link stays missing rather than becoming an empty one, as row comparison tells the
    // two apart.
    if (c.link) n.link = std::string(*c.link);
    n.value = c.value;
    n.bad = c.bad;
    n.good = c.good;
    n.kind = c.kind;
    out.push_back(std::move(n));
  }
  return out;
}
