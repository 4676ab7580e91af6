// The unsent mail message parsed back by Python's email package: the Greek subject, the
// HTML part and every attachment to the byte, the names, the order and the line limits.
#include <gtest/gtest.h>

#include <fstream>

#include "app/export/base64.h"
#include "app/export/eml_message.h"
#include "python_peer.h"
#include "test_env.h"

namespace {
Json parse_back(const std::string& message) {
  // The counter gives every call in this process a file of its own, and the process id keeps
  // parallel runs apart.
  static int n = 0;
  auto path = std::filesystem::temp_directory_path() /
              ("orvanta_eml_" + test_env::pid() + "_" + std::to_string(n++) + ".eml");
  {
    // The inner block closes the stream, so the whole message is on disk before the script reads
    // it. Binary mode matters too: translated line ends would spoil the count of bare newlines.
    std::ofstream out(path, std::ios::binary);
    out << message;
  }
  Json parsed = peer::read_with("eml_read.py", path);
  std::filesystem::remove(path);
  return parsed;
}

std::vector<std::string> long_lines(const std::string& message) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < message.size()) {
    std::size_t end = message.find("\r\n", start);
    if (end == std::string::npos) end = message.size();
    // The limit of 78 leaves out the CRLF itself, as mail standards count it; bytes are counted
    // here.
    if (end - start > 78) out.push_back(message.substr(start, end - start));
    start = end + 2;
  }
  return out;
}

std::string all_bytes() {
  std::string s;
  // Three full rounds of the byte values, 768 bytes, so zeros, bare CR and LF and bytes above 127
  // all have to survive the base64 lines.
  for (int i = 0; i < 256 * 3; ++i) s += static_cast<char>(i % 256);
  return s;
}

// Gives n letters, which are 2n bytes. The ten letters repeat in a fixed order, so a lost or
// swapped piece of a long subject shows in the comparison.
std::string greek(std::size_t n) {
  const std::string letters[] = {"α", "β", "γ", "δ", "ε", "ζ", "η", "θ", "ά", "ώ"};
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += letters[i % 10];
  return s;
}
}  // namespace

TEST(Base64, StandardVectorsAndLines) {
  // Lengths 0 to 6 pass through every kind of padding twice. The last vector has bytes above 127,
  // which go wrong if a signed char is shifted without a cast.
  const std::vector<std::pair<std::string, std::string>> vectors = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"}, {"\xff\xfe\xfd", "//79"}};
  for (const auto& [in, out] : vectors) {
    EXPECT_EQ(encode_base64(in), out) << in;
    // Inputs this short stay on one line, so both functions must agree.
    EXPECT_EQ(encode_base64_lines(in), out) << in;
  }
  // 57 bytes are 19 groups of three and give 76 characters, exactly one full line, with no line
  // break after it.
  EXPECT_EQ(encode_base64_lines(std::string(57, 'a')), std::string(76, 'Y').replace(0, 76, encode_base64(std::string(57, 'a'))));
  // One byte more starts a second line: 76 characters, CRLF, then a padded group of four. Breaks
  // stand between lines, never after the last.
  const std::string two = encode_base64_lines(std::string(58, 'a'));
  ASSERT_EQ(two.size(), 76u + 2 + 4);
  EXPECT_EQ(two.substr(76, 2), "\r\n");
  EXPECT_NE(two.back(), '\n');
  const std::string three = encode_base64_lines(std::string(114, 'a'));  // exactly two full lines
  // 114 bytes fill two lines of 76 with a single CRLF between them, 154 in all.
  EXPECT_EQ(three.size(), 76u * 2 + 2);
}

TEST(EmlMessage, ParsesBackToTheSameMail) {
  // The slash, dots, dash, markup characters and quote must come back unchanged: a subject is
  // neither cleaned like a file name nor escaped like HTML.
  const std::string subject = "Μηνιαία/Πωλήσεις 2025 · Δευτέρα 03/03/2025 – Δευτέρα 31/03/2025 <&>\"";
  const std::string html = "<div><p>Σας στέλνω την αναφορά <b>Σύνοψη</b>.</p></div><br>";
  const std::string pdf = "%PDF-1.4\n" + all_bytes();
  const std::string xlsx = "PK\x03\x04" + all_bytes();
  std::vector<EmlAttachment> files{
      {"Μηνιαία_Πωλήσεις_2025_με_πολύ_μακρύ_όνομα_αρχείου_δοκιμή_2025-03-03.pdf", pdf},
      {"Μηνιαία_Πωλήσεις_2025_με_πολύ_μακρύ_όνομα_αρχείου_δοκιμή_2025-03-03.xlsx", xlsx},  // 116 bytes
      {"Σύνοψη_2025-03-03.PDF", "x"},
      {"κενό.pdf", ""},
  };
  const std::string message = build_eml_message(subject, html, files);
  EXPECT_EQ(message.rfind("X-Unsent: 1\r\nMIME-Version: 1.0\r\nSubject: ", 0), 0u);

  // The check of the opening headers above needs no Python, so it runs before the skip.
  SKIP_WITHOUT_PEER();
  Json m = parse_back(message);
  ASSERT_TRUE(m.is_object());
  EXPECT_TRUE(list(m, "defects").empty()) << m.dump();
  EXPECT_EQ(text(m, "subject"), subject);
  EXPECT_EQ(text(m, "unsent"), "1");
  EXPECT_EQ(text(m, "content_type"), "multipart/mixed");
  EXPECT_EQ(text(m, "boundary"), kEmlBoundary);
  EXPECT_EQ(int_num(m, "bare_newlines"), 0);
  // Every line within 78 characters but the attachments' name lines: each name is one
  // encoded word on one line.
  for (const std::string& line : long_lines(message)) {
    EXPECT_TRUE(line.starts_with("Content-Type: application/") || line.starts_with("Content-Disposition: attachment; "))
        << line;
    EXPECT_EQ(line.find("=?UTF-8?B?"), line.rfind("=?UTF-8?B?")) << line;
  }

  const Json& parts = list(m, "parts");
  // The HTML body comes first, then the four attachments in the order given.
  ASSERT_EQ(parts.size(), 5u);
  EXPECT_EQ(text(parts[0], "content_type"), "text/html");
  EXPECT_EQ(text(parts[0], "charset"), "utf-8");
  EXPECT_EQ(text(parts[0], "base64"), encode_base64(html));
  struct Want {
    std::string type;
    // A reference into files, so that vector must not grow or go away while the wanted list is in
    // use.
    const EmlAttachment& file;
  };
  const std::vector<Want> want = {
      {"application/pdf", files[0]},
      {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", files[1]},
      {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", files[2]},  // ".PDF" is not ".pdf"
      {"application/pdf", files[3]},
  };
  for (std::size_t i = 0; i < want.size(); ++i) {
    // Part 0 is the body, so attachment i is part i + 1.
    const Json& p = parts[i + 1];
    EXPECT_EQ(text(p, "content_type"), want[i].type) << i;
    EXPECT_EQ(text(p, "disposition"), "attachment") << i;
    EXPECT_EQ(text(p, "filename"), want[i].file.name) << i;
    EXPECT_EQ(text(p, "base64"), encode_base64(want[i].file.bytes)) << i;
  }
  // A zero-byte file: its empty base64 block is one more empty line after the headers.
  EXPECT_NE(message.find("Content-Transfer-Encoding: base64\r\n\r\n\r\n--" + std::string(kEmlBoundary) + "--\r\n"),
            std::string::npos);
}

TEST(EmlMessage, LongGreekSubjectsStayWithinTheLineLimit) {
  SKIP_WITHOUT_PEER();
  // 19 letters are 38 bytes and 20 are 40, either side of the 39 that the next test passes to
  // encoded_words; 200 and 1000 letters need many folded lines.
  for (std::size_t n : {1u, 19u, 20u, 200u, 1000u}) {
    const std::string subject = greek(n);
    // The attachment's name is short on purpose: the line of a long name may pass 78 characters
    // and would hide what the subject does.
    const std::string message = build_eml_message(subject, "", {{"α.pdf", "x"}});
    Json m = parse_back(message);
    EXPECT_EQ(text(m, "subject"), subject) << n;
    EXPECT_LE(int_num(m, "max_line"), 78) << n;
    EXPECT_TRUE(list(m, "defects").empty()) << n;
  }
}

TEST(EmlMessage, EncodedWordsHoldWholeCharacters) {
  // A second letter would make four bytes, over the limit of three. Each word is base64 on its
  // own: α is CE B1, which gives "zrE=".
  auto words = encoded_words("αβγ", 3);  // two bytes each: one letter per word
  EXPECT_EQ(words, (std::vector<std::string>{"=?UTF-8?B?zrE=?=", "=?UTF-8?B?zrI=?=", "=?UTF-8?B?zrM=?="}));
  // The emoji alone is over the limit of two, yet it goes whole into its own word after "a", hence
  // two words.
  EXPECT_EQ(encoded_words("a😀", 2).size(), 2u);  // a four-byte character is never split
  // Empty text gives no word at all, not one with nothing inside.
  EXPECT_TRUE(encoded_words("", 39).empty());
  EXPECT_EQ(attachment_content_type("a.pdf"), "application/pdf");
  // The extension is compared with its case, so ".Pdf" gets the workbook type.
  EXPECT_EQ(attachment_content_type("a.Pdf"), "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
}
