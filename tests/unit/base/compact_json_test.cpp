#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "base/compact_json.h"
#include "base/json_read.h"

namespace {
// Both readers over the same text: accepted alike, and the same values read back.
void expect_same_reading(const std::string& text) {
  auto compact = parse_compact_json(text);
  Json other = parse_json_or_null(text);
  bool other_ok = !Json::parse(text, nullptr, false).is_discarded();
  ASSERT_EQ(compact.ok(), other_ok) << text;
  if (!other_ok) return;
  EXPECT_EQ(compact_dump(compact.value().root()), other.dump(-1, ' ', false, Json::error_handler_t::replace)) << text;
}
}  // namespace

TEST(CompactJson, AcceptsAndRejectsAsTheOtherReader) {
  const char* cases[] = {
      "null", "true", "false", "0", "-0", "7", "-7", "1.5", "-0.0", "1E2", "1e-7", "\"s\"", "[]", "{}",
      "[1,2,]", "{\"a\":1,}", "{} x", "[] ]", "", " ", "nul", "[tru]", "[01]", "[1.]", "{\"a\" 1}", "[1 2]",
      "[\"\\ud800\"]", "[\"\\udc00\"]", "[\"a\tb\"]", "[\"\xff\"]", "[\"\\ud83d\\ude00\"]", "[\"\\u0000\\u001f\"]",
      "[\"q\\\"b\\\\s\\/\\b\\f\\n\\r\\t\"]", "[1e400]", "[-1e400]",
      // Integers past 64 bits read as floats; past the float range they are refused.
      "[123456789012345678901234567890]", "[18446744073709551616]", "[-9223372036854775809]",
      "[18446744073709551615, -9223372036854775808, 9223372036854775808]", "[68719476735, 68719476736, -68719476736]",
      "[1.123456789012345678901234567890]", "[\"12345678901234567890123\"]",
      "{\"b\":1,\"a\":{\"d\":[1,{\"z\":null,\"y\":[]}],\"c\":\"x\"}}",
      // A repeated name: the last one wins, as with the other reader.
      "{\"a\":1,\"b\":2,\"a\":3}", "[{\"k\":1,\"j\":2},{\"k\":3,\"j\":4},{\"j\":5,\"k\":6},{\"k\":7}]",
      "{\"\\t\":1,\"\\u00e9\":2,\"é\":3}", "[{\"t\":\"2026-12-01T08:00:00\",\"wait\":12,\"talk\":3.5,\"rec\":true}]",
  };
  for (const char* c : cases) expect_same_reading(c);
  // A byte order mark and zero bytes, which the other reader takes in its own way.
  using namespace std::string_literals;
  const std::string odd[] = {"\xEF\xBB\xBF[]"s, " \xEF\xBB\xBF[]"s, "\xEF\xBB\xBF"s, "\xEF\xBB[]"s,
                             "[]\0\x02\x83\0"s, "1\0"s, "[] \0 x"s, "\"a\"\0"s, "[\"a\0\"]"s,
                             "[1,\0]"s, "\0"s, "\xEF\xBB\xBF{\"a\":1}\0}"s};
  for (const std::string& c : odd) expect_same_reading(c);
}

TEST(CompactJson, LenientReadersMatchTheOtherReader) {
  const char* values[] = {"null", "true", "false", "0", "7", "-7", "2.5", "-2.5", "1e300", "-1e300",
                          "18446744073709551615", "9223372036854775808", "-9223372036854775808",
                          "123456789012345678901234567890", "\"12\"", "\"\"", "[1]", "{\"x\":1}"};
  for (const char* v : values) {
    std::string doc = std::string("{\"v\":") + v + "}";
    Json o = parse_json_or_null(doc);
    CompactJson c = compact_json_or_null(doc);
    JsonRef r = c;
    EXPECT_EQ(is_number(member(r, "v")), is_number(member(o, "v"))) << v;
    EXPECT_EQ(std::isnan(num(r, "v")) ? 0.0 : num(r, "v"), std::isnan(num(o, "v")) ? 0.0 : num(o, "v")) << v;
    EXPECT_EQ(int_num(r, "v"), int_num(o, "v")) << v;
    EXPECT_EQ(uint_num(r, "v"), uint_num(o, "v")) << v;
    EXPECT_EQ(::text(r, "v"), ::text(o, "v")) << v;
    EXPECT_EQ(flag(r, "v"), flag(o, "v")) << v;
    EXPECT_EQ(has(r, "v"), has(o, "v")) << v;
    EXPECT_EQ(list(r, "v").size(), list(o, "v").size()) << v;
    EXPECT_EQ(obj(r, "v").size(), obj(o, "v").size()) << v;
    EXPECT_EQ(member(r, "v").is_number_unsigned(), member(o, "v").is_number_unsigned()) << v;
    EXPECT_EQ(member(r, "v").is_number_integer(), member(o, "v").is_number_integer()) << v;
    EXPECT_EQ(member(r, "v").is_number_float(), member(o, "v").is_number_float()) << v;
    // A missing member and a value that is not an object read as nothing.
    EXPECT_TRUE(member(r, "w").is_null()) << v;
    EXPECT_TRUE(member(member(r, "v"), "x").is_null() == member(member(o, "v"), "x").is_null()) << v;
  }
}

TEST(CompactJson, MembersInNameOrderAndElementsInReplyOrder) {
  CompactJson c = compact_json_or_null(R"({"b":[3,1,2],"a":{"y":1,"x":2},"c":null})");
  JsonRef r = c;
  std::string names;
  for (const auto& [key, value] : r.items()) names += std::string(key) + ",";
  EXPECT_EQ(names, "a,b,c,");
  std::string order;
  for (JsonRef e : list(r, "b")) order += std::to_string(as_int(e));
  EXPECT_EQ(order, "312");
  EXPECT_EQ(obj(r, "a").key_at(0), "x");
  EXPECT_TRUE(list(r, "a").empty());
  EXPECT_TRUE(obj(r, "b").empty());
  EXPECT_TRUE(list(r, "b")[3].is_null());
}

TEST(CompactJson, FailureIsAValueWithTheReadersWords) {
  auto r = parse_compact_json("{\"a\":");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().text.rfind("Failed to read JSON: ", 0), 0u) << r.error().text;
  EXPECT_TRUE(compact_json_or_null("{\"a\":").root().is_null());
  EXPECT_TRUE(CompactJson().root().is_null());
}
