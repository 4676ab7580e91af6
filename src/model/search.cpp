#include "model/search.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <string.h>  // memmem

#include <algorithm>
#include <cstring>
#include <numeric>
#include <stdexcept>

std::string lower_unicode(std::string_view s) {
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<std::int32_t>(s.size())));
  // The root locale gives the language-neutral full mapping, final sigma included.
  u.toLower(icu::Locale::getRoot());
  std::string out;
  u.toUTF8String(out);
  return out;
}

namespace {
bool ascii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Lowers a row's texts, each followed by a zero byte, in one go. The result equals the
// texts lowered one by one: a zero byte is neither cased nor case-ignorable, so the only
// context-dependent mapping of the root locale (the final sigma) never looks past it.
void append_lowered(std::string& out, const std::string& joined, icu::UnicodeString& scratch) {
  if (ascii(joined)) {
    for (char c : joined) out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return;
  }
  scratch = icu::UnicodeString::fromUTF8(icu::StringPiece(joined.data(), static_cast<std::int32_t>(joined.size())));
  scratch.toLower(icu::Locale::getRoot());
  scratch.toUTF8String(out);
}

// The first place of `needle` (two bytes or more) in hay[0, size).
const char* find_bytes(const char* hay, std::size_t size, std::string_view needle) {
#ifdef _WIN32
  // No memmem in the Windows C library: the first byte by memchr, then the rest compared.
  const std::size_t at = std::string_view(hay, size).find(needle);
  return at == std::string_view::npos ? nullptr : hay + at;
#else
  return static_cast<const char*>(memmem(hay, size, needle.data(), needle.size()));
#endif
}

// Looks for one needle in ranges of a buffer with the C library's searches: memchr for
// one byte, memmem for more (both vectorised, and faster than a skip table here).
class NeedleFinder {
 public:
  explicit NeedleFinder(std::string_view needle) : needle_(needle) {}
  // The first position at or after `from` and before `to` where the needle starts.
  std::size_t find(std::string_view hay, std::size_t from, std::size_t to) const {
    if (to - from < needle_.size()) return std::string_view::npos;
    const char* first = hay.data() + from;
    const char* hit = needle_.size() == 1 ? static_cast<const char*>(std::memchr(first, needle_[0], to - from))
                                          : find_bytes(first, to - from, needle_);
    return hit ? static_cast<std::size_t>(hit - hay.data()) : std::string_view::npos;
  }

 private:
  std::string_view needle_;
};
}  // namespace

bool row_matches(const Row& row, const LoweredSearch& search) {
  const std::string& q = search.text();
  if (q.empty()) return true;
  return std::any_of(row.begin(), row.end(),
                     [&](const Cell& c) { return lower_unicode(c.text).find(q) != std::string::npos; });
}

bool row_matches(const NewRow& row, const LoweredSearch& search) {
  const std::string& q = search.text();
  if (q.empty()) return true;
  return std::any_of(row.begin(), row.end(),
                     [&](const NewCell& c) { return lower_unicode(c.text).find(q) != std::string::npos; });
}

TableRows filter_rows(TableRows rows, std::string_view search) {
  if (search.empty()) return rows;
  const LoweredSearch q(search);
  TableRows kept;
  for (const Row& r : rows)
    if (row_matches(r, q)) kept.push_back(r);
  return kept;
}

RowTexts make_row_texts(RowSpan rows, RowSearch mode) {
  RowTexts t;
  t.mode = mode;
  t.starts.reserve(rows.size() + 1);
  t.starts.push_back(0);
  // Lowering keeps the length of most texts: room for them as they are, so that a long
  // list's buffer never holds twice what it needs after its last doubling.
  std::size_t room = 0;
  for (const Row& row : rows) {
    if (mode == RowSearch::FirstCellExact) room += (row.empty() ? 0 : row[0].text.size()) + 1;
    if (mode == RowSearch::AnyCell)
      for (const Cell& c : row) room += c.text.size() + 1;
  }
  t.buffer.reserve(room);
  std::string joined;
  icu::UnicodeString scratch;
  for (const Row& row : rows) {
    if (mode == RowSearch::FirstCellExact) {
      if (!row.empty()) t.buffer += row[0].text;
      t.buffer += '\0';
    } else if (mode == RowSearch::AnyCell) {
      joined.clear();
      for (const Cell& c : row) {
        joined += c.text;
        joined += '\0';
      }
      append_lowered(t.buffer, joined, scratch);
    }
    if (t.buffer.size() > 0xFFFFFFFFu) throw std::length_error("search texts beyond 4 GiB");
    t.starts.push_back(static_cast<std::uint32_t>(t.buffer.size()));
  }
  if (t.buffer.capacity() - t.buffer.size() > t.buffer.size() / 16) t.buffer.shrink_to_fit();
  return t;
}

std::string search_needle(RowSearch mode, std::string_view search) {
  if (search.empty()) return {};
  return mode == RowSearch::AnyCell ? lower_unicode(search) : std::string(search);
}

std::vector<std::uint32_t> find_rows(const RowTexts& texts, RowSpan rows, std::string_view needle,
                                     const std::vector<std::uint32_t>& candidates) {
  if (needle.empty()) return candidates;
  std::vector<std::uint32_t> out;
  if (needle.find('\0') != std::string_view::npos) {
    // A zero byte would match across two cells of the prepared text: the rows are looked
    // at cell by cell. The needle is lower-case already, and lowering it again keeps it.
    if (texts.mode == RowSearch::FirstCellExact) {
      for (std::uint32_t i : candidates)
        if (!rows[i].empty() && rows[i][0].text.find(needle) != std::string::npos) out.push_back(i);
    } else {
      const LoweredSearch q(needle);
      for (std::uint32_t i : candidates)
        if (row_matches(rows[i], q)) out.push_back(i);
    }
    return out;
  }
  const NeedleFinder finder(needle);
  const std::string_view hay(texts.buffer);
  for (std::uint32_t i : candidates)
    if (finder.find(hay, texts.starts[i], texts.starts[i + 1]) != std::string_view::npos) out.push_back(i);
  return out;
}

std::vector<std::uint32_t> find_rows(const RowTexts& texts, RowSpan rows, std::string_view needle) {
  const std::size_t n = texts.rows();
  std::vector<std::uint32_t> out;
  if (needle.empty() || needle.find('\0') != std::string_view::npos) {
    std::vector<std::uint32_t> all(n);
    std::iota(all.begin(), all.end(), 0u);
    if (needle.empty()) return all;
    return find_rows(texts, rows, needle, all);
  }
  // One pass over the whole buffer; after a hit the search goes on at the next row.
  const NeedleFinder finder(needle);
  const std::string_view hay(texts.buffer);
  std::size_t row = 0, pos = 0;
  while (row < n) {
    pos = finder.find(hay, pos, hay.size());
    if (pos == std::string_view::npos) break;
    while (texts.starts[row + 1] <= pos) ++row;
    out.push_back(static_cast<std::uint32_t>(row));
    pos = texts.starts[++row];
  }
  return out;
}
