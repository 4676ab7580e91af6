// Lenient reading of server replies: a missing member, a null or a value of another type
// reads as 0, empty text, an empty list or an empty object. Numbers may arrive unsigned,
// signed or floating point. Builders read replies only through these.
#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

using Json = nlohmann::json;

// The member, or a shared null when `j` is not an object or has no such member.
const Json& member(const Json& j, std::string_view key);

// Value readers.
bool is_number(const Json& v);
double as_num(const Json& v);          // any JSON number as a double; else 0
std::int64_t as_int(const Json& v);    // any JSON number, clamped and truncated; else 0
std::uint64_t as_uint(const Json& v);  // any JSON number, clamped to [0, max]; else 0
std::string as_text(const Json& v);    // a JSON string; else ""
const Json& as_list(const Json& v);    // an array; else a shared empty array
const Json& as_obj(const Json& v);     // an object; else a shared empty object
bool as_flag(const Json& v);           // only a JSON true is true

// Member readers.
inline double num(const Json& j, std::string_view key) { return as_num(member(j, key)); }
inline std::int64_t int_num(const Json& j, std::string_view key) { return as_int(member(j, key)); }
inline std::uint64_t uint_num(const Json& j, std::string_view key) { return as_uint(member(j, key)); }
inline std::string text(const Json& j, std::string_view key) { return as_text(member(j, key)); }
inline const Json& list(const Json& j, std::string_view key) { return as_list(member(j, key)); }
inline const Json& obj(const Json& j, std::string_view key) { return as_obj(member(j, key)); }
inline bool flag(const Json& j, std::string_view key) { return as_flag(member(j, key)); }
inline bool has(const Json& j, std::string_view key) { return !member(j, key).is_null(); }

// Clamping conversions: an out-of-range or NaN value never reaches undefined behaviour.
std::int64_t clamp_to_i64(double v);
std::uint64_t clamp_to_u64(double v);

// Parses text as JSON; null when it is not valid JSON (no exception leaves).
Json parse_json_or_null(std::string_view text);
