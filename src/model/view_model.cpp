#include "model/view_model.h"

Table new_table(std::string id, std::string title, std::vector<std::string> headers) {
  Table t;
  t.id = std::move(id);
  t.title = std::move(title);
  t.headers = std::move(headers);
  return t;
}

#include <algorithm>
#include <stdexcept>

namespace {
// A text's bytes that fit a packed cell: at most kMaxSize, cut before a UTF-8 sequence
// that would not fit whole.
std::string_view packable(std::string_view s) {
  if (s.size() <= PackedCell::kMaxSize) return s;
  std::size_t n = PackedCell::kMaxSize;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return s.substr(0, n);
}

std::uint32_t offset_of(std::size_t at) {
  if (at > 0xFFFFFFFFu) throw std::length_error("table texts beyond 4 GiB");
  return static_cast<std::uint32_t>(at);
}

void append_cell(RowStore& s, std::string_view text, const std::optional<std::string_view>& link, double value,
                 bool bad, bool good, CellKind kind) {
  text = packable(text);
  PackedCell c;
  c.value = value;
  c.at = offset_of(s.texts.size());
  c.bits = static_cast<std::uint32_t>(text.size()) | (static_cast<std::uint32_t>(kind) << PackedCell::kSizeBits) |
           (bad ? PackedCell::kBad : 0u) | (good ? PackedCell::kGood : 0u) | (link ? PackedCell::kLink : 0u);
  s.texts.insert(s.texts.end(), text.begin(), text.end());
  s.texts.push_back('\0');
  if (link) {
    s.links.push_back({offset_of(s.cells.size()), offset_of(s.link_texts.size()), offset_of(link->size())});
    s.link_texts.insert(s.link_texts.end(), link->begin(), link->end());
  }
  s.cells.push_back(c);
}

template <typename T>
std::size_t held(const std::vector<T>& v) {
  return v.capacity() * sizeof(T);
}
}  // namespace

std::optional<std::string_view> RowStore::link(std::size_t cell) const {
  if (!cells[cell].has_link()) return std::nullopt;
  auto it = std::lower_bound(links.begin(), links.end(), cell,
                             [](const LinkAt& l, std::size_t c) { return l.cell < c; });
  if (it == links.end() || it->cell != cell) return std::nullopt;
  return std::string_view(link_texts.data() + it->at, it->size);
}

Cell RowStore::cell(std::size_t i) const {
  const PackedCell& p = cells[i];
  Cell c;
  c.text = std::string_view(texts.data() + p.at, p.size());
  if (p.has_link()) c.link = link(i);
  c.value = p.value;
  c.bad = (p.bits & PackedCell::kBad) != 0;
  c.good = (p.bits & PackedCell::kGood) != 0;
  c.kind = p.kind();
  return c;
}

std::size_t RowStore::bytes() const {
  return held(cells) + held(starts) + held(texts) + held(links) + held(link_texts);
}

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
    if (c.text != n.text || !same_link || !(c.value == n.value) || c.bad != n.bad || c.good != n.good ||
        c.kind != n.kind)
      return false;
  }
  return true;
}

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
  for (const NewCell& c : row) {
    std::optional<std::string_view> link;
    if (c.link) link = std::string_view(*c.link);
    append_cell(s, c.text, link, c.value, c.bad, c.good, c.kind);
  }
  s.starts.push_back(offset_of(s.cells.size()));
}

void TableRows::push_back(Row row) {
  if (row.store() != store_.get() || !store_) {
    if (!row.store()) {
      store().starts.push_back(offset_of(store().cells.size()));
      return;
    }
    const RowStore& from = *row.store();
    RowStore& s = store();
    for (std::size_t i = from.starts[row.index()]; i < from.starts[row.index() + 1]; ++i) {
      const PackedCell& p = from.cells[i];
      append_cell(s, from.text(i), from.link(i), p.value, (p.bits & PackedCell::kBad) != 0,
                  (p.bits & PackedCell::kGood) != 0, p.kind());
    }
    s.starts.push_back(offset_of(s.cells.size()));
    return;
  }
  // Read whole before writing: the row is one of these very rows.
  std::vector<Cell> cells(row.begin(), row.end());
  std::vector<std::string> keep;
  keep.reserve(cells.size() * 2);
  for (Cell& c : cells) {
    c.text = keep.emplace_back(c.text);
    if (c.link) c.link = keep.emplace_back(*c.link);
  }
  RowStore& s = store();
  for (const Cell& c : cells) append_cell(s, c.text, c.link, c.value, c.bad, c.good, c.kind);
  s.starts.push_back(offset_of(s.cells.size()));
}

void TableRows::reserve(std::size_t rows, std::size_t cells, std::size_t text_bytes) {
  RowStore& s = store();
  s.starts.reserve(s.starts.size() + rows);
  if (cells) s.cells.reserve(s.cells.size() + cells);
  if (text_bytes) s.texts.reserve(s.texts.size() + text_bytes);
}

void TableRows::reorder(const std::vector<std::uint32_t>& order) {
  if (!store_) return;
  const RowStore& old = *store_;
  auto next = std::make_unique<RowStore>();
  next->cells.reserve(old.cells.size());
  next->starts.reserve(old.starts.size());
  next->texts.reserve(old.texts.size());
  next->links.reserve(old.links.size());
  next->link_texts.reserve(old.link_texts.size());
  for (std::uint32_t r : order) {
    for (std::size_t i = old.starts[r]; i < old.starts[r + 1]; ++i) {
      const PackedCell& p = old.cells[i];
      const std::optional<std::string_view> link = old.link(i);
      append_cell(*next, old.text(i), link, p.value, (p.bits & PackedCell::kBad) != 0,
                  (p.bits & PackedCell::kGood) != 0, p.kind());
    }
    next->starts.push_back(offset_of(next->cells.size()));
  }
  store_ = std::move(next);
}

void TableRows::shrink_to_fit() {
  if (!store_) return;
  store_->cells.shrink_to_fit();
  store_->starts.shrink_to_fit();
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

NewRow to_new_row(Row row) {
  NewRow out;
  out.reserve(row.size());
  for (const Cell& c : row) {
    NewCell n;
    n.text = std::string(c.text);
    if (c.link) n.link = std::string(*c.link);
    n.value = c.value;
    n.bad = c.bad;
    n.good = c.good;
    n.kind = c.kind;
    out.push_back(std::move(n));
  }
  return out;
}
