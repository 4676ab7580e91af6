/*
 * Keeps a parsed JSON document in a few flat arrays, and searches it and writes it back from
 * there. Each value is one 64-bit word: a tag, a member name id and a payload, which is the value
 * itself or a position in one of the arrays. parse_compact_json lets simdjson parse, then the
 * builder walks the tree depth first, placing children before their container and storing names,
 * and many repeated texts, once. After that the data is only read. A JsonRef is a word with a
 * plain pointer to the data, so the data must outlive it.
 */
#include "base/compact_json.h"

#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "base/api_error.h"
#include "base/json_read.h"

// A container's payload is the index in words of its count, and its elements follow directly. The
// document [1,2] gives words {2, word of 1, word of 2}, and root is an array word with payload 0.
struct CompactJsonData {
  std::vector<std::uint64_t> words;  // container headers (counts) and their elements
  // Raw 64-bit patterns of numbers that do not fit a payload. The tag of the word pointing here
  // tells whether to read one as unsigned, signed or double.
  std::vector<std::uint64_t> numbers;
  std::vector<char> texts;           // each text: its length (LEB128), then its bytes
  std::vector<char> names;           // every member name, one after the other
  // Where each name ends in names; it begins where the one before ends. Storing "id" and then
  // "name" gives the ends 2 and 6.
  std::vector<std::uint32_t> name_ends;
  std::uint64_t root = 0;

  std::string_view name(std::uint32_t id) const {
    std::uint32_t begin = id == 0 ? 0 : name_ends[id - 1];
    return {names.data() + begin, name_ends[id] - begin};
  }
  // Each length byte carries seven bits, lowest first, and its high bit says that another follows.
  // A length of 300 is stored as 0xAC 0x02: 44 + (2 << 7) = 300. The view points into texts and is
  // valid only while that vector does not grow.
  std::string_view text_at(std::uint64_t off) const {
    std::uint64_t len = 0;
    int shift = 0;
    const char* p = texts.data() + off;
    for (;;) {
      auto b = static_cast<unsigned char>(*p++);
      len |= static_cast<std::uint64_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) break;
      shift += 7;
    }
    return {p, static_cast<std::size_t>(len)};
  }
  static JsonRef ref(const CompactJsonData* d, std::uint64_t w) { return JsonRef(d, w); }
};

namespace {
// A payload has the 36 bits left above the tag and the name. The limit holds for values kept
// inline and for positions in words, numbers and texts alike.
constexpr std::uint64_t kPayloadLimit = std::uint64_t{1} << 36;
constexpr std::uint32_t kNameLimit = 1u << 24;

// The tag takes bits 0 to 3, the name bits 4 to 27 and the payload the bits from 28 up. The caller
// must keep the payload under kPayloadLimit, or its top bits are shifted out. The name starts as
// 0, which is also a real id, so it means something only for a word stored in an object.
std::uint64_t word(JsonRef::Tag tag, std::uint64_t payload) { return tag | (payload << 28); }
std::uint32_t name_of(std::uint64_t w) { return static_cast<std::uint32_t>((w >> 4) & 0xFFFFFF); }
// Clears the old name bits before setting the new ones; the tag and payload stay as they are.
std::uint64_t with_name(std::uint64_t w, std::uint32_t name) {
  return (w & ~(std::uint64_t{0xFFFFFF} << 4)) | (static_cast<std::uint64_t>(name) << 4);
}
}  // namespace

// --- reading -----------------------------------------------------------------------------

std::size_t JsonRef::size() const {
  if ((tag() != kArray && tag() != kObject) || !d_) return 0;
  return static_cast<std::size_t>(d_->words[payload()]);
}

JsonRef JsonRef::operator[](std::size_t i) const {
  // size() is 0 for scalars and for a reference without data, so this one test also covers those.
  // The 1 added below steps over the count.
  if (i >= size()) return {};
  return JsonRef(d_, d_->words[payload() + 1 + i]);
}

// Indexes run in name order, not in the order of the reply, and match those of operator[].
std::string_view JsonRef::key_at(std::size_t i) const {
  if (tag() != kObject || i >= size()) return {};
  return d_->name(name_of(d_->words[payload() + 1 + i]));
}

// A binary search, correct only because the builder sorts members with the same string_view
// ordering and leaves no name twice.
JsonRef JsonRef::find(std::string_view key) const {
  if (tag() != kObject || !d_) return {};
  const std::uint64_t* first = d_->words.data() + payload() + 1;
  // The word just before the first member is the count.
  std::size_t lo = 0, hi = static_cast<std::size_t>(first[-1]);
  while (lo < hi) {
    std::size_t mid = (lo + hi) / 2;
    int c = d_->name(name_of(first[mid])).compare(key);
    if (c == 0) return JsonRef(d_, first[mid]);
    if (c < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return {};
}

std::string_view JsonRef::str() const {
  if (tag() != kString) return {};
  return d_->text_at(payload());
}

std::uint64_t JsonRef::u64() const {
  if (tag() == kUInt) return payload();
  if (tag() == kBigUInt) return d_->numbers[payload()];
  return 0;
}

std::int64_t JsonRef::i64() const {
  // The payload holds the magnitude, so -5 is stored as 5 and negated here.
  if (tag() == kNegInt) return -static_cast<std::int64_t>(payload());
  if (tag() == kBigInt) return static_cast<std::int64_t>(d_->numbers[payload()]);
  return 0;
}

double JsonRef::dbl() const {
  if (tag() != kFloat) return 0.0;
  double v;
  std::uint64_t bits = d_->numbers[payload()];
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

double as_num(JsonRef v) {
  // Unsigned values are tested first because i64() returns 0 for their tags.
  if (v.is_number_unsigned()) return static_cast<double>(v.u64());
  if (v.is_number_integer()) return static_cast<double>(v.i64());
  if (v.is_number_float()) return v.dbl();
  return 0.0;
}

std::int64_t as_int(JsonRef v) {
  if (v.is_number_unsigned()) {
    auto u = v.u64();
    // Values above the signed maximum are clamped, since a plain cast would turn them negative.
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(u);
  }
  if (v.is_number_integer()) return v.i64();
  if (v.is_number_float()) return clamp_to_i64(v.dbl());
  return 0;
}

std::uint64_t as_uint(JsonRef v) {
  if (v.is_number_unsigned()) return v.u64();
  if (v.is_number_integer()) {
    auto i = v.i64();
    return i < 0 ? 0 : static_cast<std::uint64_t>(i);
  }
  if (v.is_number_float()) return clamp_to_u64(v.dbl());
  return 0;
}

CompactJson::CompactJson() = default;

JsonRef CompactJson::root() const { return d_ ? CompactJsonData::ref(d_.get(), d_->root) : JsonRef(); }

std::size_t CompactJson::bytes_held() const {
  // Counts capacities rather than sizes, because unused capacity takes memory too. The factors 8
  // and 4 are the element sizes of the vectors.
  if (!d_) return 0;
  return sizeof(CompactJsonData) + d_->words.capacity() * 8 + d_->numbers.capacity() * 8 + d_->texts.capacity() +
         d_->names.capacity() + d_->name_ends.capacity() * 4;
}

// --- building ----------------------------------------------------------------------------

class CompactJsonBuilder {
 public:
  explicit CompactJsonBuilder(CompactJsonData& d) : d_(d) {}

  // The word of `e` (its name still 0), or false when the document is too large to keep.
  // `bucket` is 1 + the member name it is under (that of its array for an element), 0 for
  // none: whether its text is looked up among those kept is decided per bucket.
  bool value(simdjson::dom::element e, std::size_t depth, std::uint32_t bucket, std::uint64_t& out) {
    using T = simdjson::dom::element_type;
    // Recursion through arrays and objects goes no deeper than simdjson's own nesting limit, since
    // the document has already passed its parser.
    switch (e.type()) {
      case T::NULL_VALUE:
        out = word(JsonRef::kNull, 0);
        return true;
      case T::BOOL:
        out = word(e.get_bool().value_unsafe() ? JsonRef::kTrue : JsonRef::kFalse, 0);
        return true;
      case T::UINT64:
        return unsigned_number(e.get_uint64().value_unsafe(), out);
      case T::INT64: {
        std::int64_t v = e.get_int64().value_unsafe();
        // simdjson gives integers that fit a signed 64-bit value as INT64, so positive ones arrive
        // here too. Sending them the unsigned way gives each number one form, whichever type was
        // reported.
        if (v >= 0) return unsigned_number(static_cast<std::uint64_t>(v), out);
        // Only magnitudes below 2^36 go inline. The test also keeps the smallest 64-bit integer
        // away from the negation, which would overflow.
        if (v > -static_cast<std::int64_t>(kPayloadLimit)) {
          out = word(JsonRef::kNegInt, static_cast<std::uint64_t>(-v));
          return true;
        }
        return side_number(JsonRef::kBigInt, static_cast<std::uint64_t>(v), out);
      }
      case T::DOUBLE: {
        double v = e.get_double().value_unsafe();
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return side_number(JsonRef::kFloat, bits, out);
      }
      case T::STRING:
        return string(e.get_string().value_unsafe(), bucket, out);
      case T::ARRAY:
        return array(e.get_array().value_unsafe(), depth, bucket, out);
      case T::OBJECT:
        // No bucket is passed on, since each member's value uses the bucket of its own name.
        return object(e.get_object().value_unsafe(), depth, out);
    }
    return false;
  }

 private:
  // 7 stays in the word itself, while 2^36 no longer fits and goes to numbers with its index as
  // the payload.
  bool unsigned_number(std::uint64_t v, std::uint64_t& out) {
    if (v < kPayloadLimit) {
      out = word(JsonRef::kUInt, v);
      return true;
    }
    return side_number(JsonRef::kBigUInt, v, out);
  }
  bool side_number(JsonRef::Tag tag, std::uint64_t bits, std::uint64_t& out) {
    if (d_.numbers.size() >= kPayloadLimit) return false;
    out = word(tag, d_.numbers.size());
    d_.numbers.push_back(bits);
    return true;
  }
  // A text already kept is not kept again: its word takes the earlier copy's offset.
  // Replies repeat the same few queues, agents, names and codes over and over.
  bool string(std::string_view s, std::uint32_t bucket, std::uint64_t& out) {
    std::uint64_t hash = 0;
    // Holds one of three things: kFound, a free slot to fill once the text is stored, or kNoSlot
    // when there is nothing to fill.
    std::size_t slot = kNoSlot;
    // Length is tested first, so long texts neither count in a bucket's trial nor enter the table.
    if (s.size() <= kLookupLength && looking_up(bucket)) {
      hash = text_hash(s);
      slot = find_text(s, hash, out);
      Lookups& l = lookups_[bucket];
      // Each bucket is judged once, after 256 texts. With 63 found, 63 * 4 = 252 is below 256 and
      // lookups stop; with 64 they go on for the rest of the document.
      if (l.seen < kLookupTrial) {
        ++l.seen;
        if (slot == kFound) ++l.found;
        // Texts of a name that hardly repeat (call ids, numbers, times) are not looked up
        // any further, so they cost little more than before.
        if (l.seen == kLookupTrial && l.found * 4 < l.seen) l.off = true;
      }
      if (slot == kFound) return true;
    }
    std::size_t off = d_.texts.size();
    if (off >= kPayloadLimit) return false;
    std::uint64_t len = s.size();
    // Ten bytes of seven bits each are enough for a 64-bit length.
    char head[10];
    int n = 0;
    // The body runs at least once, so an empty text still gets its single length byte of 0.
    do {
      head[n++] = static_cast<char>((len & 0x7F) | (len > 0x7F ? 0x80 : 0));
      len >>= 7;
    } while (len);
    d_.texts.insert(d_.texts.end(), head, head + n);
    d_.texts.insert(d_.texts.end(), s.begin(), s.end());
    out = word(JsonRef::kString, off);
    // This must follow the inserts above: keep_text may rebuild the table, and that reads the text
    // of each entry, this one included.
    if (slot != kNoSlot) keep_text(slot, hash, off);
    return true;
  }

  // The texts looked up so far: open addressing over offsets into d_.texts (which moves as
  // it grows, so no views into it), a slot holding the top bits of the text's hash over
  // 1 + its offset, 0 when free. Its slots are capped, and it goes with the builder.
  static constexpr std::size_t kLookupLength = 64;  // longer texts seldom repeat
  static constexpr std::uint32_t kLookupTrial = 256;
  // A power of two, and doubling keeps it one, because a text's place is found with hash & (size -
  // 1).
  static constexpr std::size_t kFirstSlots = 1024;
  static constexpr std::size_t kMaxSlots = std::size_t{1} << 20;  // 8 MiB
  // Offsets stay below 2^36 and are stored with 1 added, so the largest is 2^36 itself and needs
  // 37 bits. The other 27 bits are left for the hash.
  static constexpr int kOffsetBits = 37;
  static constexpr std::uint64_t kOffsetMask = (std::uint64_t{1} << kOffsetBits) - 1;
  // The two markers are the largest values of size_t, far above any index in a table of at most
  // 2^20 slots.
  static constexpr std::size_t kFound = ~std::size_t{0};
  static constexpr std::size_t kNoSlot = kFound - 1;
  struct Lookups {
    std::uint32_t seen = 0, found = 0;
    bool off = false;
  };

  bool looking_up(std::uint32_t bucket) {
    // Grows at least twofold, so names that appear one after another do not each cause a
    // reallocation. It can move the counters, so a reference to one must be taken after this call.
    if (bucket >= lookups_.size()) lookups_.resize(std::max<std::size_t>(bucket + 1, lookups_.size() * 2));
    return !lookups_[bucket].off;
  }

  // The length seeds the hash, then eight bytes are mixed in at a time. The values never leave the
  // process, so they may differ between machines of different byte order.
  static std::uint64_t text_hash(std::string_view s) {
    constexpr std::uint64_t k = 0x9E3779B97F4A7C15ull;
    std::uint64_t h = s.size() * k;
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
      std::uint64_t c;
      std::memcpy(&c, s.data() + i, 8);
      h = (h ^ c) * k;
      h ^= h >> 31;
    }
    if (i < s.size()) {
      // Starts at zero so that the bytes the short tail does not fill are defined. The length in
      // the seed still tells a text from the same one with zero bytes at its end.
      std::uint64_t c = 0;
      std::memcpy(&c, s.data() + i, s.size() - i);
      h = (h ^ c) * k;
    }
    // A multiplication carries only upwards, so the shifts bring high bits down. Both ends must be
    // well mixed: the low bits choose the slot and the top bits are kept for comparison.
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ull;
    return h ^ (h >> 32);
  }

  // kFound with `out` set when the text is kept, else the free slot for it (kNoSlot when
  // the table is full).
  std::size_t find_text(std::string_view s, std::uint64_t hash, std::uint64_t& out) {
    if (slots_.empty()) slots_.assign(kFirstSlots, 0);
    const std::uint64_t tag = hash >> kOffsetBits << kOffsetBits;
    const std::size_t mask = slots_.size() - 1;
    // Linear probing ends because at least half of the slots are always free.
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      std::uint64_t e = slots_[i];
      // Once 2^19 texts are in the table new ones are stored without an entry, while those already
      // there are still found.
      if (e == 0) return kept_ < kMaxSlots / 2 ? i : kNoSlot;
      // Different top bits rule out a match without touching the text. Equal ones prove nothing,
      // so the bytes are compared below.
      if ((e & ~kOffsetMask) != tag) continue;
      // Looked-up texts are short, so their length is one byte.
      std::uint64_t off = (e & kOffsetMask) - 1;
      const char* p = d_.texts.data() + off;
      // Comparing the length first also keeps memcmp inside the stored text.
      if (static_cast<unsigned char>(*p) == static_cast<unsigned char>(s.size()) &&
          std::memcmp(p + 1, s.data(), s.size()) == 0) {
        out = word(JsonRef::kString, off);
        return kFound;
      }
    }
  }

  void keep_text(std::size_t slot, std::uint64_t hash, std::uint64_t off) {
    // The added 1 keeps the entry of a text at offset 0 from looking like a free slot.
    slots_[slot] = (hash >> kOffsetBits << kOffsetBits) | (off + 1);
    // At most half full, so probes stay short.
    if (++kept_ * 2 <= slots_.size() || slots_.size() >= kMaxSlots) return;
    // With 1024 slots the 513th text leads here, as 513 * 2 exceeds 1024, and the table doubles to
    // 2048.
    std::vector<std::uint64_t> old = std::move(slots_);
    slots_.assign(old.size() * 2, 0);
    const std::size_t mask = slots_.size() - 1;
    for (std::uint64_t e : old) {
      if (e == 0) continue;
      // A slot keeps only the top bits of the hash, while the place depends on the low ones, so
      // the hash is computed again from the text.
      std::size_t i = text_hash(d_.text_at((e & kOffsetMask) - 1)) & mask;
      while (slots_[i]) i = (i + 1) & mask;
      slots_[i] = e;
    }
  }

  // One reusable buffer per depth saves an allocation for each object. The reference holds only
  // until a call with a greater depth resizes the outer vector, so it is taken after the nested
  // values are done.
  std::vector<std::uint64_t>& scratch(std::size_t depth) {
    if (scratch_.size() <= depth) scratch_.resize(depth + 1);
    scratch_[depth].clear();
    return scratch_[depth];
  }
  // Writes the count and the elements in one run, as the readers expect. The payload is the index
  // of the count, taken before anything is pushed.
  bool place(JsonRef::Tag tag, const std::vector<std::uint64_t>& items, std::uint64_t& out) {
    std::size_t at = d_.words.size();
    if (at >= kPayloadLimit) return false;
    d_.words.push_back(items.size());
    d_.words.insert(d_.words.end(), items.begin(), items.end());
    out = word(tag, at);
    return true;
  }

  bool array(simdjson::dom::array a, std::size_t depth, std::uint32_t bucket, std::uint64_t& out) {
    // Nested containers are placed before this one, so its elements stay together.
    std::vector<std::uint64_t> items;
    items.reserve(a.size());
    for (simdjson::dom::element e : a) {
      std::uint64_t w;
      // Elements share the bucket of the array's own member name, so a list of texts under one
      // name is judged together.
      if (!value(e, depth + 1, bucket, w)) return false;
      items.push_back(w);
    }
    return place(JsonRef::kArray, items, out);
  }

  // Members sorted by name, the last of a repeated name kept. Objects of one list mostly
  // have the same names in the same order: the order found for the previous object at the
  // same depth is tried first.
  struct Shape {
    std::vector<std::uint32_t> names;  // in the reply's order
    std::vector<std::uint32_t> take;   // which of them, in name order
  };

  std::uint32_t name_id(std::string_view key, Shape& prev, std::size_t i, bool& same) {
    // As long as every key so far matched the previous object's, one comparison finds the id. The
    // first mismatch clears the flag, and the remaining keys go through the map.
    if (same && i < prev.names.size() && d_.name(prev.names[i]) == key) return prev.names[i];
    same = false;
    auto it = ids_.find(key);
    if (it != ids_.end()) return it->second;
    auto id = static_cast<std::uint32_t>(d_.name_ends.size());
    // Tested before the name is stored; the limit itself, never a valid id, tells the caller to
    // give up.
    if (id >= kNameLimit) return kNameLimit;
    d_.names.insert(d_.names.end(), key.begin(), key.end());
    d_.name_ends.push_back(static_cast<std::uint32_t>(d_.names.size()));
    ids_.emplace(std::string(key), id);
    return id;
  }

  bool object(simdjson::dom::object o, std::size_t depth, std::uint64_t& out) {
    if (shapes_.size() <= depth) shapes_.resize(depth + 1);
    std::vector<std::uint64_t> items;
    std::vector<std::uint32_t> names;
    bool same = true;
    std::size_t i = 0;
    for (simdjson::dom::key_value_pair kv : o) {
      // shapes_[depth] is looked up again for each member because a nested object may resize
      // shapes_ and move its contents. The reference below the loop is taken after the last nested
      // value for the same reason.
      std::uint32_t id = name_id(kv.key, shapes_[depth], i++, same);
      if (id >= kNameLimit) return false;
      std::uint64_t w;
      // The bucket is the id plus 1, since 0 stands for values under no name.
      if (!value(kv.value, depth + 1, id + 1, w)) return false;
      items.push_back(with_name(w, id));
      names.push_back(id);
    }
    Shape& shape = shapes_[depth];
    // The sizes are compared too: an object that ends early matches the previous one's first names
    // and leaves the flag set.
    if (!same || names.size() != shape.names.size()) {
      shape.names = names;
      std::vector<std::uint32_t> order(names.size());
      for (std::uint32_t k = 0; k < order.size(); ++k) order[k] = k;
      // The sort must be stable, so that repeated names keep their reply order. Members b, a, b
      // get the ids 0, 1, 0 and the order 1, 0, 2; the loop below drops position 0, so take
      // becomes 1, 2.
      std::stable_sort(order.begin(), order.end(),
                       [&](std::uint32_t a, std::uint32_t b) { return d_.name(names[a]) < d_.name(names[b]); });
      shape.take.clear();
      for (std::size_t k = 0; k < order.size(); ++k) {
        // Of equal names (adjacent, in reply order) the last one stays.
        if (k + 1 < order.size() && names[order[k]] == names[order[k + 1]]) continue;
        shape.take.push_back(order[k]);
      }
    }
    std::vector<std::uint64_t>& sorted = scratch(depth);
    sorted.reserve(shape.take.size());
    // The values were collected in the reply's order; this puts them in the name order that find()
    // needs.
    for (std::uint32_t k : shape.take) sorted.push_back(items[k]);
    return place(JsonRef::kObject, sorted, out);
  }

  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  CompactJsonData& d_;
  std::vector<std::vector<std::uint64_t>> scratch_;
  std::vector<Shape> shapes_;
  std::unordered_map<std::string, std::uint32_t, Hash, std::equal_to<>> ids_;
  std::vector<Lookups> lookups_;  // by bucket
  std::vector<std::uint64_t> slots_;
  std::size_t kept_ = 0;

 public:
  static CompactJson make(std::shared_ptr<const CompactJsonData> d) {
    CompactJson j;
    j.d_ = std::move(d);
    return j;
  }
};

namespace {
// Integers too long for 64 bits read as floats, as the replies' other reader reads them:
// "<digits>" becomes "<digits>.0", which parses to the same nearest double.
std::string widen_long_integers(std::string_view in) {
  std::string out;
  out.reserve(in.size() + 16);
  std::size_t i = 0;
  while (i < in.size()) {
    char c = in[i];
    // Strings are copied whole, so digits inside them are never changed.
    if (c == '"') {
      std::size_t j = i + 1;
      while (j < in.size() && in[j] != '"') j += in[j] == '\\' ? 2 : 1;
      // An unclosed string, or a backslash as the last character, can carry j past the end; the
      // limit keeps it inside the text.
      j = std::min(j + 1, in.size());
      out.append(in.substr(i, j - i));
      i = j;
      continue;
    }
    if (c == '-' || (c >= '0' && c <= '9')) {
      std::size_t j = i + (c == '-' ? 1 : 0);
      std::size_t digits_from = j;
      while (j < in.size() && in[j] >= '0' && in[j] <= '9') ++j;
      // A number followed by a fraction or an exponent is already read as a double and needs no
      // change.
      bool integer = j == in.size() || (in[j] != '.' && in[j] != 'e' && in[j] != 'E');
      std::size_t end = j;
      while (end < in.size() && (std::strchr("0123456789.eE+-", in[end]) && in[end] != '\0')) ++end;
      out.append(in.substr(i, end - i));
      std::string_view digits = in.substr(digits_from, j - digits_from);
      // A leading zero means either 0 itself, which fits, or a malformed number, which is left for
      // the parser to refuse.
      if (integer && !digits.empty() && digits[0] != '0') {
        bool fits;
        // The sign decides the range: the smallest negative integer that fits is
        // -9223372036854775808, the largest positive one 18446744073709551615. The next one up,
        // 18446744073709551616, gets ".0" added.
        if (c == '-') {
          std::int64_t v;
          auto r = std::from_chars(in.data() + i, in.data() + j, v);
          fits = r.ec == std::errc();
        } else {
          std::uint64_t v;
          auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v);
          fits = r.ec == std::errc();
        }
        if (!fits) out += ".0";
      }
      i = end;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

Result<CompactJson> parse_with(simdjson::dom::parser& parser, std::string_view text, bool widened) {
  simdjson::dom::element root;
  auto err = parser.parse(text.data(), text.size()).get(root);
  // The same error also stands for malformed numbers. Widening only ever adds characters, so an
  // unchanged size means there was nothing to widen and the error is reported; the flag limits
  // this to one retry.
  if (err == simdjson::NUMBER_ERROR && !widened) {
    std::string wide = widen_long_integers(text);
    if (wide.size() != text.size()) return parse_with(parser, wide, true);
  }
  if (err) return ApiError{ApiErrorKind::NetworkError, std::string("Failed to read JSON: ") + simdjson::error_message(err)};
  // The elements refer to memory of the parser, so the builder copies out all it keeps, and the
  // result does not depend on the parser or the text.
  auto d = std::make_shared<CompactJsonData>();
  CompactJsonBuilder b(*d);
  std::uint64_t w;
  if (!b.value(root, 0, 0, w)) return ApiError{ApiErrorKind::NetworkError, "Failed to read JSON: the reply is too large"};
  d->root = w;
  // The document no longer grows, so the spare capacity left from building is given back.
  d->words.shrink_to_fit();
  d->numbers.shrink_to_fit();
  d->texts.shrink_to_fit();
  d->names.shrink_to_fit();
  d->name_ends.shrink_to_fit();
  return CompactJsonBuilder::make(std::move(d));
}
}  // namespace

Result<CompactJson> parse_compact_json(std::string_view text) {
  // As the replies' other reader takes them: a leading byte order mark is skipped, and a
  // zero byte ends the text (inside a string it leaves the string open, so it is refused).
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  // Without a zero byte find() returns npos, and substr() then keeps the whole text.
  text = text.substr(0, text.find('\0'));
  simdjson::dom::parser parser;
  return parse_with(parser, text, false);
}

// For callers that need no reason for a failure: the error is dropped, and the root of the empty
// result is a default JsonRef.
CompactJson compact_json_or_null(std::string_view text) {
  auto r = parse_compact_json(text);
  return r ? r.value() : CompactJson();
}

// --- writing back ------------------------------------------------------------------------

namespace {
void dump_text(std::string_view s, std::string& out) {
  static const char* hex = "0123456789abcdef";
  out += '"';
  for (char ch : s) {
    // As a signed char, a byte of 0x80 or more would be negative and pass the test for control
    // characters. Unsigned, the bytes of UTF-8 sequences are copied through as they are.
    auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += hex[c >> 4];
          out += hex[c & 0xF];
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

template <typename N>
void dump_integer(N v, std::string& out) {
  // The longest 64-bit value, signed or unsigned, takes 20 characters, so the conversion cannot
  // run out of room and its error code is not checked.
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

// Members come out in name order with repeated names already dropped, so the text can differ from
// the reply it was parsed from while holding the values that were kept.
void dump_into(JsonRef v, std::string& out) {
  switch (v.tag()) {
    case JsonRef::kNull: out += "null"; break;
    case JsonRef::kFalse: out += "false"; break;
    case JsonRef::kTrue: out += "true"; break;
    case JsonRef::kUInt:
    case JsonRef::kBigUInt: dump_integer(v.u64(), out); break;
    case JsonRef::kNegInt:
      if (v.i64() == 0) {
        out += '0';
        break;
      }
      [[fallthrough]];
    case JsonRef::kBigInt: dump_integer(v.i64(), out); break;
    case JsonRef::kFloat: out += Json(v.dbl()).dump(); break;  // the other reader's shortest form
    case JsonRef::kString: dump_text(v.str(), out); break;
    case JsonRef::kArray:
      out += '[';
      for (std::size_t i = 0; i < v.size(); ++i) {
        if (i) out += ',';
        dump_into(v[i], out);
      }
      out += ']';
      break;
    case JsonRef::kObject:
      out += '{';
      for (std::size_t i = 0; i < v.size(); ++i) {
        if (i) out += ',';
        dump_text(v.key_at(i), out);
        out += ':';
        dump_into(v[i], out);
      }
      out += '}';
      break;
  }
}
}  // namespace

std::string compact_dump(JsonRef v) {
  std::string out;
  dump_into(v, out);
  return out;
}
