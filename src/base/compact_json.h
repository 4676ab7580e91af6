// A report reply kept compactly: every value is one 8-byte word carrying its member name
// as a number into the document's table of names, texts sit in one buffer (a repeated
// short text once) and numbers too long for a word beside them. Objects keep their members
// sorted by name, the last of a repeated name winning, so members are found by halving and
// listed in name order. Read with the same lenient rules as json_read.h: a missing member,
// a null or a value of another type reads as 0, empty text, an empty list or an empty
// object.
#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

struct CompactJsonData;
class JsonIter;
struct JsonItems;

// One value of a CompactJson, valid while a copy of that document lives. A default one is
// null.
class JsonRef {
 public:
  JsonRef() = default;

  bool is_null() const { return tag() == kNull; }
  bool is_boolean() const { return tag() == kFalse || tag() == kTrue; }
  bool is_number() const { return tag() >= kUInt && tag() <= kFloat; }
  bool is_number_integer() const { return tag() >= kUInt && tag() <= kBigInt; }
  bool is_number_unsigned() const { return tag() == kUInt || tag() == kBigUInt; }
  bool is_number_float() const { return tag() == kFloat; }
  bool is_string() const { return tag() == kString; }
  bool is_array() const { return tag() == kArray; }
  bool is_object() const { return tag() == kObject; }

  // Elements of an array or members of an object; 0 for anything else.
  std::size_t size() const;
  bool empty() const { return size() == 0; }
  // The i-th element (or member value); null past the end or for a scalar.
  JsonRef operator[](std::size_t i) const;
  // The i-th member's name of an object; empty otherwise.
  std::string_view key_at(std::size_t i) const;
  // The member named `key` of an object; null when missing or not an object.
  JsonRef find(std::string_view key) const;

  // The same stored value of the same document.
  bool same_as(JsonRef o) const { return d_ == o.d_ && w_ == o.w_; }

  // Typed reads without conversion: the text of a string (else empty), the value of an
  // integer of that sign, of a float, of a boolean.
  std::string_view str() const;
  std::uint64_t u64() const;
  std::int64_t i64() const;
  double dbl() const;
  bool boolean() const { return tag() == kTrue; }

  // Over the elements of an array or the member values of an object.
  JsonIter begin() const;
  JsonIter end() const;
  // The members of an object in name order; nothing for anything else.
  JsonItems items() const;

  // A shared empty array or object (what as_list / as_obj give for other values).
  static JsonRef empty_array() { return JsonRef(nullptr, kArray); }
  static JsonRef empty_object() { return JsonRef(nullptr, kObject); }

  enum Tag : std::uint8_t {
    kNull = 0,
    kFalse,
    kTrue,
    kUInt,     // payload: the value
    kNegInt,   // payload: minus the value (a negative integer, or -0)
    kBigUInt,  // payload: index of the value among the document's numbers
    kBigInt,
    kFloat,
    kString,  // payload: offset of the text (length first) in the document's texts
    kArray,   // payload: index of the header word (the count) before the elements
    kObject,
  };
  Tag tag() const { return static_cast<Tag>(w_ & 0xF); }

 private:
  friend struct CompactJsonData;
  friend class CompactJsonBuilder;
  JsonRef(const CompactJsonData* d, std::uint64_t w) : d_(d), w_(w) {}
  std::uint64_t payload() const { return w_ >> 28; }

  const CompactJsonData* d_ = nullptr;
  std::uint64_t w_ = 0;  // tag (4 bits), member name (24 bits), payload (36 bits)
};

class JsonIter {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = JsonRef;
  using difference_type = std::ptrdiff_t;
  using pointer = void;
  using reference = JsonRef;
  JsonIter() = default;
  JsonIter(JsonRef c, std::size_t i) : c_(c), i_(i) {}
  JsonIter operator++(int) {
    JsonIter old = *this;
    ++i_;
    return old;
  }
  JsonRef operator*() const { return c_[i_]; }
  JsonIter& operator++() {
    ++i_;
    return *this;
  }
  bool operator==(const JsonIter& o) const { return i_ == o.i_; }

 private:
  JsonRef c_;
  std::size_t i_ = 0;
};

struct JsonItem {
  std::string_view key;
  JsonRef value;
};
class JsonItemIter {
 public:
  JsonItemIter(JsonRef c, std::size_t i) : c_(c), i_(i) {}
  JsonItem operator*() const { return {c_.key_at(i_), c_[i_]}; }
  JsonItemIter& operator++() {
    ++i_;
    return *this;
  }
  bool operator==(const JsonItemIter& o) const { return i_ == o.i_; }

 private:
  JsonRef c_;
  std::size_t i_;
};
struct JsonItems {
  JsonRef c;
  JsonItemIter begin() const { return {c, 0}; }
  JsonItemIter end() const { return {c, c.is_object() ? c.size() : 0}; }
};

inline JsonIter JsonRef::begin() const { return {*this, 0}; }
inline JsonIter JsonRef::end() const { return {*this, size()}; }
inline JsonItems JsonRef::items() const { return {*this}; }

// A parsed document. Copies share the same immutable data.
class CompactJson {
 public:
  CompactJson();  // null
  JsonRef root() const;
  operator JsonRef() const { return root(); }
  // Heap bytes the document holds.
  std::size_t bytes_held() const;

 private:
  friend class CompactJsonBuilder;
  std::shared_ptr<const CompactJsonData> d_;
};

// Parses `text` as JSON into the compact form; "Failed to read JSON: ..." when it is not
// valid JSON.
Result<CompactJson> parse_compact_json(std::string_view text);
// The same, null when it is not valid JSON.
CompactJson compact_json_or_null(std::string_view text);

// Lenient readers, the rules of json_read.h.
inline JsonRef member(JsonRef j, std::string_view key) { return j.find(key); }
inline bool is_number(JsonRef v) { return v.is_number(); }
double as_num(JsonRef v);
std::int64_t as_int(JsonRef v);
std::uint64_t as_uint(JsonRef v);
inline std::string as_text(JsonRef v) { return std::string(v.str()); }
inline std::string_view as_text_view(JsonRef v) { return v.str(); }
inline JsonRef as_list(JsonRef v) { return v.is_array() ? v : JsonRef::empty_array(); }
inline JsonRef as_obj(JsonRef v) { return v.is_object() ? v : JsonRef::empty_object(); }
inline bool as_flag(JsonRef v) { return v.boolean(); }

inline double num(JsonRef j, std::string_view key) { return as_num(j.find(key)); }
inline std::int64_t int_num(JsonRef j, std::string_view key) { return as_int(j.find(key)); }
inline std::uint64_t uint_num(JsonRef j, std::string_view key) { return as_uint(j.find(key)); }
inline std::string text(JsonRef j, std::string_view key) { return as_text(j.find(key)); }
inline std::string_view text_view(JsonRef j, std::string_view key) { return j.find(key).str(); }
inline JsonRef list(JsonRef j, std::string_view key) { return as_list(j.find(key)); }
inline JsonRef obj(JsonRef j, std::string_view key) { return as_obj(j.find(key)); }
inline bool flag(JsonRef j, std::string_view key) { return as_flag(j.find(key)); }
inline bool has(JsonRef j, std::string_view key) { return !j.find(key).is_null(); }

// The value written back as compact JSON text, members in name order, as the replies'
// other reader writes it.
std::string compact_dump(JsonRef v);
