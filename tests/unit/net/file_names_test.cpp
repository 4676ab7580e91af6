/*
 * Checks how a downloaded file gets its name. download_file_name picks one from a
 * Content-Disposition value, safe_base_name reduces a name to a single path component, and
 * is_valid_utf8 decides whether bytes are well-formed text. Where no usable name is left, the
 * first two return a fallback, report.pdf by default.
 */
#include <gtest/gtest.h>

#include "net/file_names.h"

// filename* wins over filename in either order, but if its decoded bytes are not valid UTF-8 the
// plain filename is used, then report.pdf. Broken percent codes stay as they are while good ones
// are decoded, so "a%zz%41" gives "a%zzA".
TEST(DownloadFileName, ContentDispositionCases) {
  struct Case {
    const char* header;  // nullptr: no header
    const char* name;
  };
  const Case cases[] = {
      {nullptr, "report.pdf"},
      {"attachment", "report.pdf"},
      {"attachment; filename=\"my report.pdf\"", "my report.pdf"},
      {"attachment; filename=plain.pdf", "plain.pdf"},
      {"  attachment; filename=a.pdf \t", "a.pdf"},
      {"attachment; filename*=UTF-8''%CE%B1%CE%B2.pdf", "αβ.pdf"},
      {"attachment; filename*=utf-8''%ce%b1.pdf", "α.pdf"},
      {"attachment; filename*=UTF-8''%CE%B1.pdf; filename=\"b.pdf\"", "α.pdf"},
      {"attachment; filename=\"b.pdf\"; filename*=UTF-8''%CE%B1.pdf", "α.pdf"},
      {"attachment;   filename*=UTF-8''x.pdf  ; filename=b.pdf", "x.pdf"},
      {"attachment; filename*=UTF-8''%FF; filename=\"b.pdf\"", "b.pdf"},
      {"attachment; filename*=UTF-8''%FF", "report.pdf"},
      {"attachment; filename*=UTF-8''%C0%AF.pdf", "report.pdf"},  // overlong form
      {"attachment; filename*=; filename=b.pdf", "b.pdf"},
      {"attachment; filename*=UTF-8'el'%CE%B1.pdf", "UTF-8'el'α.pdf"},
      {"attachment; filename*=plain.pdf", "plain.pdf"},
      {"attachment; filename*=UTF-8''50%.pdf", "50%.pdf"},
      {"attachment; filename*=UTF-8''a%4", "a%4"},
      {"attachment; filename*=UTF-8''a%zz%41", "a%zzA"},
      {"attachment; filename=\"a;b.pdf\"", "a"},
      {"attachment; filename=\"\"", "report.pdf"},
      {"attachment; filename=", "report.pdf"},
      {"attachment; filename=a.pdf filename=b.pdf", "a.pdf"},
      {"attachment; FILENAME=a.pdf", "report.pdf"},
      {"attachment; x filename*=UTF-8''a.pdf", "report.pdf"},
      {"attachment; filename=\"\xCE\xB1.pdf\"", "report.pdf"},  // raw Greek: no header
      {"attachment; filename=\"a\x01.pdf\"", "report.pdf"},
      {"attachment;\tfilename=\"t.pdf\"", "t.pdf"},
  };
  for (const auto& c : cases) {
    // A null pointer becomes nullopt, keeping a missing header distinct from one that is present
    // but names no file.
    auto header = c.header ? std::optional<std::string_view>(c.header) : std::nullopt;
    EXPECT_EQ(download_file_name(header), c.name) << (c.header ? c.header : "(none)");
  }
}

// Everything up to the last slash, backslash or colon is cut and control characters are dropped.
// The fallback is chosen on what remains, so "a/.." first becomes ".." and then "fallback", while
// "..." is an ordinary name.
TEST(SafeBaseName, HostileNames) {
  struct Case {
    std::string in;
    const char* out;
  };
  const Case cases[] = {
      {"report.pdf", "report.pdf"},
      {"αβ γ.pdf", "αβ γ.pdf"},
      {"../../x", "x"},
      {"a/b", "b"},
      {"a\\b.wav", "b.wav"},
      {"C:evil.pdf", "evil.pdf"},
      {"/etc/passwd", "passwd"},
      {std::string("a\0b.pdf", 7), "ab.pdf"},
      {"x\r\n.pdf", "x.pdf"},
      {"..", "fallback"},
      {".", "fallback"},
      {"", "fallback"},
      {"dir/", "fallback"},
      {"a/..", "fallback"},
      {std::string("\0", 1), "fallback"},
      {"...", "..."},
  };
  for (const auto& c : cases) EXPECT_EQ(safe_base_name(c.in, "fallback"), c.out) << c.in;
  // Without a second argument the fallback is report.pdf.
  EXPECT_EQ(safe_base_name(".."), "report.pdf");
}

// Sequences of one to four bytes pass, as does empty text. The overlong case spells "/" in three
// bytes, and the last one would decode to U+110000, one past the limit.
TEST(Utf8, StrictReading) {
  EXPECT_TRUE(is_valid_utf8(""));
  EXPECT_TRUE(is_valid_utf8("abc αβ \xE2\x82\xAC \xF0\x9F\x93\x9E"));
  EXPECT_FALSE(is_valid_utf8("\xFF"));
  EXPECT_FALSE(is_valid_utf8("\xCE"));              // cut short
  EXPECT_FALSE(is_valid_utf8("\xE0\x80\xAF"));      // overlong
  EXPECT_FALSE(is_valid_utf8("\xED\xA0\x80"));      // surrogate
  EXPECT_FALSE(is_valid_utf8("\xF4\x90\x80\x80"));  // past U+10FFFF
}
