/*
 * Reads parsed JSON without failing on a wrong type: each reader tests the stored type first and
 * falls back to a zero, empty text or a shared constant. Member lookups feed the value readers,
 * and floats going to integers pass through the two clamps.
 */
#include "base/json_read.h"

#include <cmath>
#include <limits>

namespace {
const Json kNull;
const Json kEmptyArray = Json::array();
const Json kEmptyObject = Json::object();
}  // namespace

// The reference points into `j` or at the shared null, so `j` must outlive it.
const Json& member(const Json& j, std::string_view key) {
  if (!j.is_object()) return kNull;
  auto it = j.find(key);
  if (it == j.end()) return kNull;
  return *it;
}

bool is_number(const Json& v) { return v.is_number(); }

double as_num(const Json& v) {
  // The library counts an unsigned value as an integer too, so unsigned is tested first; read as
  // signed, 2^63 would turn negative.
  if (v.is_number_unsigned()) return static_cast<double>(v.get<std::uint64_t>());
  if (v.is_number_integer()) return static_cast<double>(v.get<std::int64_t>());
  if (v.is_number_float()) return v.get<double>();
  return 0.0;
}

std::int64_t clamp_to_i64(double v) {
  if (std::isnan(v)) return 0;
  // 2^63 is exactly representable; anything at or above it clamps.
  if (v >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
  if (v <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  // The cast drops the fraction towards zero: -2.7 gives -2.
  return static_cast<std::int64_t>(v);
}

std::uint64_t clamp_to_u64(double v) {
  if (std::isnan(v) || v <= 0.0) return 0;
  if (v >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(v);
}

std::int64_t as_int(const Json& v) {
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    // 9223372036854775808 is one too many for the signed type and gives 9223372036854775807.
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(u);
  }
  if (v.is_number_integer()) return v.get<std::int64_t>();
  if (v.is_number_float()) return clamp_to_i64(v.get<double>());
  return 0;
}

std::uint64_t as_uint(const Json& v) {
  if (v.is_number_unsigned()) return v.get<std::uint64_t>();
  if (v.is_number_integer()) {
    auto i = v.get<std::int64_t>();
    return i < 0 ? 0 : static_cast<std::uint64_t>(i);
  }
  if (v.is_number_float()) return clamp_to_u64(v.get<double>());
  return 0;
}

std::string as_text(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  return {};
}

const Json& as_list(const Json& v) { return v.is_array() ? v : kEmptyArray; }
const Json& as_obj(const Json& v) { return v.is_object() ? v : kEmptyObject; }
bool as_flag(const Json& v) { return v.is_boolean() && v.get<bool>(); }

Json parse_json_or_null(std::string_view text) {
  // The last argument turns exceptions off; a failed parse then returns a discarded value, which
  // becomes null below.
  Json j = Json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) return Json();
  return j;
}
