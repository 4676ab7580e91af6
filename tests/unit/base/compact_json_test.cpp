#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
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

namespace {
std::string quoted(const std::string& s) { return Json(s).dump(); }

// Each member's text for the i-th call of a reply.
struct TextCase {
  const char* name;
  std::string (*text)(int i);
};
using namespace std::string_literals;
const TextCase kTextCases[] = {
    {"queue", [](int i) { return std::string(i % 4 == 3 ? "" : i % 4 == 2 ? "1000" : i % 4 ? "601" : "600"); }},
    {"agent_name", [](int i) { return std::string(i % 3 == 2 ? "é" : i % 3 ? "Γιώργος" : "Μαρία Παπαδοπούλου"); }},
    // Equal up to or after a zero byte, and prefixes of one another.
    {"zero", [](int i) { return i % 4 == 3 ? "\0\0"s : i % 4 == 2 ? "\0"s : i % 4 ? "a\0c"s : "a\0b"s; }},
    {"prefix", [](int i) { return std::string("abcd").substr(0, 1 + i % 4); }},
    // Either side of the longest text looked up, and far past it.
    {"long", [](int i) { return std::string(62 + i % 5, 'L') + char('a' + i % 2); }},
    {"longer", [](int i) { return std::string(300, 'x') + std::to_string(i % 3); }},
    // The same texts under another name.
    {"queue_again", [](int i) { return std::string(i % 2 ? "600" : "1000"); }},
    {"id", [](int i) { return "1796634300." + std::to_string(i); }},
    // Distinct at first, so no longer looked up, then repeated.
    {"late", [](int i) { return "late." + std::to_string(i < 600 ? i : i % 5); }},
};

std::string calls_reply(int calls) {
  std::string s = R"({"codes":["TRANSFER","TRANSFER",""],"calls":[)";
  for (int i = 0; i < calls; ++i) {
    s += i ? ",{" : "{";
    for (const TextCase& c : kTextCases) s += quoted(c.name) + ":" + quoted(c.text(i)) + ",";
    s += R"("tags":[)" + quoted(kTextCases[i % 2].text(i)) + "," + quoted("tag" + std::to_string(i % 3)) + "]}";
  }
  return s + "]}";
}
}  // namespace

TEST(CompactJson, RepeatedTextsReadBackAsWritten) {
  const int calls = 2000;
  const std::string reply = calls_reply(calls);
  expect_same_reading(reply);
  CompactJson c = compact_json_or_null(reply);
  JsonRef list_of_calls = list(c, "calls");
  ASSERT_EQ(list_of_calls.size(), static_cast<std::size_t>(calls));
  for (int i = 0; i < calls; ++i) {
    JsonRef call = list_of_calls[i];
    for (const TextCase& tc : kTextCases) ASSERT_EQ(text_view(call, tc.name), tc.text(i)) << tc.name << " " << i;
    JsonRef tags = list(call, "tags");
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(as_text_view(tags[0]), kTextCases[i % 2].text(i)) << i;
    EXPECT_EQ(as_text_view(tags[1]), "tag" + std::to_string(i % 3)) << i;
  }
  JsonRef codes = list(c, "codes");
  ASSERT_EQ(codes.size(), 3u);
  EXPECT_EQ(as_text_view(codes[0]), "TRANSFER");
  EXPECT_EQ(as_text_view(codes[1]), "TRANSFER");
  EXPECT_EQ(as_text_view(codes[2]), "");
}

TEST(CompactJson, TextsPastWhatTheLookupKeepsReadBack) {
  // Repeated at first, so looked up all along, then more distinct texts than are kept to
  // look up, then the first ones again.
  const int distinct = 700000;
  auto at = [&](int i) {
    if (i < 300) return "r" + std::to_string(i % 7);
    return "u" + std::to_string(i < 300 + distinct ? i : i - distinct);
  };
  const int n = 300 + 2 * distinct;
  std::string reply = "[";
  for (int i = 0; i < n; ++i) reply += (i ? ",\"" : "\"") + at(i) + "\"";
  reply += "]";
  CompactJson c = compact_json_or_null(reply);
  JsonRef r = c;
  ASSERT_EQ(r.size(), static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) ASSERT_EQ(as_text_view(r[i]), at(i)) << i;
}

TEST(CompactJson, RepeatedTextsAreHeldOnce) {
  // The same reply twice, the texts of the same lengths: a few over and over, or each its own.
  auto reply = [](bool repeated) {
    std::string s = R"({"calls":[)";
    for (int i = 0; i < 5000; ++i) {
      char agent[16], end[16];
      std::snprintf(agent, sizeof agent, "agent-%04d", repeated ? i % 12 : i);
      std::snprintf(end, sizeof end, "end-%06d", repeated ? i % 3 : i);
      s += std::string(i ? "," : "") + R"({"agent":")" + agent + R"(","end":")" + end + R"(","wait":)" +
           std::to_string(i) + "}";
    }
    return s + "]}";
  };
  CompactJson repeated = compact_json_or_null(reply(true));
  CompactJson distinct = compact_json_or_null(reply(false));
  ASSERT_EQ(list(repeated, "calls").size(), 5000u);
  ASSERT_EQ(list(distinct, "calls").size(), 5000u);
  EXPECT_EQ(text_view(list(repeated, "calls")[4999], "agent"), "agent-0007");
  EXPECT_EQ(text_view(list(repeated, "calls")[4999], "end"), "end-000001");
  EXPECT_EQ(text_view(list(distinct, "calls")[4999], "end"), "end-004999");
  // Two texts of 11 bytes (length and text) a call fewer, less a few kept once.
  EXPECT_LT(repeated.bytes_held() + 5000 * 2 * 11 - 1000, distinct.bytes_held());
}
