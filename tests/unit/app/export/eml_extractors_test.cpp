// The unsent message's attachments taken out by three extractors nobody here wrote
// (ripmime, Perl's MIME-tools, Python's email package): each must give both files under
// their Greek names, byte for byte, however long the report's title.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "app/export/base64.h"
#include "app/export/eml_message.h"
#include "app/export/report_mail.h"
#include "python_peer.h"
#include "test_env.h"

namespace {
// Gives n + 1 bytes: the first one as asked, then 3, 10, 17 and so on modulo 256. Since 7 is odd,
// every 256 steps pass through each byte value once, including zero, CR and LF, so any text
// conversion on the way would show.
std::string bytes_of(char first, std::size_t n) {
  std::string s(1, first);
  for (std::size_t i = 0; i < n; ++i) s += static_cast<char>((i * 7 + 3) % 256);
  return s;
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// What an extractor gave: file name to its bytes in base64.
std::map<std::string, std::string> extracted_files(const std::string& printed) {
  // Parsing with exceptions off turns unreadable output into a discarded value instead of a throw
  // that would end the test.
  const Json got = Json::parse(printed, nullptr, false);
  std::map<std::string, std::string> out;
  for (const Json& f : list(got, "files")) out[text(f, "name")] = text(f, "base64");
  return out;
}

// The header lines that carry a file name.
std::vector<std::string> name_lines(const std::string& message) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < message.size()) {
    std::size_t end = message.find("\r\n", start);
    // A last line without CRLF runs to the end of the message; start then lands past the end and
    // the loop stops.
    if (end == std::string::npos) end = message.size();
    std::string line = message.substr(start, end - start);
    // The colon marks a line that begins a header. A file name folded onto a continuation line has
    // none, so it would be missing here and the caller's count of four would fail.
    if (line.find("name") != std::string::npos && line.find(':') != std::string::npos) out.push_back(line);
    start = end + 2;
  }
  return out;
}
}  // namespace

TEST(EmlExtractors, EveryExtractorGivesBothFilesUnderTheirNames) {
  SKIP_WITHOUT_PEER();
  const std::string pdf = "%PDF-1.4\n" + bytes_of('%', 3000);
  const std::string xlsx = "PK\x03\x04" + bytes_of('P', 5000);
  struct Case {
    const char* what;
    std::string stem;      // as the mail composes it
    std::size_t stem_bytes;
  };
  const std::string title80 = "Μηνιαία αναφορά πωλήσεων και εξυπηρέτησης πελατών για όλα τα τμήματα της εταιρείας";
  const std::vector<Case> cases = {
      {"short Greek title", mail_file_stem("Σύνοψη"), 12},
      {"an 82-character Greek title", mail_file_stem(title80), 103},  // 153 bytes, cut between letters
      {"a long Latin title", mail_file_stem(std::string(90, 'r')), 80},
      {"Greek after one Latin letter", mail_file_stem("a" + repeat("ώ", 70)), 103},  // never half a letter
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Bytes are counted, not letters: "Σύνοψη" is six letters of two bytes, 12. In the last case
    // "a" and 51 Greek letters make 103, while the Latin title stops at 80 characters.
    EXPECT_EQ(c.stem.size(), c.stem_bytes);
    // The date and the longer extension, "_2025-03-03.xlsx", add 16 bytes, so a stem of 103 gives
    // a name of 119. That fits the limit of 120, so the message builder has nothing more to cut
    // and the names can be compared as they stand.
    const std::vector<EmlAttachment> files{{c.stem + "_2025-03-03.pdf", pdf}, {c.stem + "_2025-03-03.xlsx", xlsx}};
    for (const auto& f : files) EXPECT_LE(f.name.size(), kAttachmentNameBytes);
    const std::string message = build_eml_message("Θέμα · " + c.stem, "<p>Σύνοψη</p>", files);

    // One form of each name: one encoded word on one line, no RFC 2231 parameters.
    const std::vector<std::string> lines = name_lines(message);
    // Two files with two lines each: the name stands once in Content-Type and once in
    // Content-Disposition.
    ASSERT_EQ(lines.size(), 4u);
    for (const std::string& line : lines) {
      EXPECT_EQ(line.find("*="), std::string::npos) << line;
      // The first and the last marker are at the same place when the line holds a single encoded
      // word; the next check wants that word closed right before the ending quote.
      EXPECT_EQ(line.find("=?UTF-8?B?"), line.rfind("=?UTF-8?B?")) << line;
      EXPECT_TRUE(line.ends_with("?=\"")) << line;
    }

    auto path = std::filesystem::temp_directory_path() / ("orvanta_extract_" + test_env::pid() + ".eml");
    // Binary mode keeps the CRLF line ends as built. The stream is a temporary, so the file is
    // flushed and closed at the end of this statement, before an extractor opens it.
    std::ofstream(path, std::ios::binary) << message;
    for (const char* tool : {"ripmime", "mime-tools", "python"}) {
      SCOPED_TRACE(tool);
      auto out = peer::run({peer::script("eml_extract.py"), tool, path.string()});
      ASSERT_TRUE(out) << tool << " did not run: scripts/setup installs ripmime and libmime-tools-perl";
      const std::map<std::string, std::string> got = extracted_files(*out);
      // Contents are compared as base64 because JSON cannot carry raw bytes. Comparing whole maps
      // also catches a missing file or an extra one, such as the HTML body saved as a file.
      EXPECT_EQ(got, (std::map<std::string, std::string>{{files[0].name, encode_base64(pdf)},
                                                          {files[1].name, encode_base64(xlsx)}}))
          << "each file's own bytes under its own name, and nothing else";
    }
    std::filesystem::remove(path);
  }
}

TEST(EmlExtractors, ANameTooLongIsCutBeforeItsExtension) {
  const std::string stem = repeat("Πωλήσεις_", 12);  // 204 bytes
  // The limit is 120 bytes with the extension kept whole. ".xlsx" leaves 115, which would split a
  // letter: six repeats take 102 bytes and six more letters 12, so the cut falls at 114. A name
  // without an extension is simply cut at 120.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Σύνοψη_2025-03-03.pdf", "Σύνοψη_2025-03-03.pdf"},
      {stem + ".xlsx", stem.substr(0, 114) + ".xlsx"},  // 57 letters of two bytes, then the extension
      {"a" + stem + ".pdf", "a" + stem.substr(0, 114) + ".pdf"},  // the stem one byte shorter: no half letter
      {std::string(200, 'x'), std::string(120, 'x')},
  };
  for (const auto& [in, out] : cases) {
    EXPECT_EQ(fit_attachment_name(in), out) << in;
    EXPECT_LE(fit_attachment_name(in).size(), kAttachmentNameBytes);
  }

  // The skip stands here and not at the top, so the cutting rules above are checked even where no
  // extractor can run.
  SKIP_WITHOUT_PEER();
  // The names go in uncut: build_eml_message has to shorten them by itself.
  const std::string message = build_eml_message("Θέμα", "", {{stem + ".pdf", "%PDF"}, {stem + ".xlsx", "PK"}});
  auto path = std::filesystem::temp_directory_path() / ("orvanta_extract_long_" + test_env::pid() + ".eml");
  std::ofstream(path, std::ios::binary) << message;
  for (const char* tool : {"ripmime", "mime-tools", "python"}) {
    auto out = peer::run({peer::script("eml_extract.py"), tool, path.string()});
    ASSERT_TRUE(out) << tool;
    // ".pdf" leaves 116 bytes, which ends exactly after a letter, so that name uses all 120; the
    // ".xlsx" one ends at 119.
    EXPECT_EQ(extracted_files(*out), (std::map<std::string, std::string>{{stem.substr(0, 116) + ".pdf", encode_base64("%PDF")},
                                                                          {stem.substr(0, 114) + ".xlsx", encode_base64("PK")}}))
        << tool;
  }
  std::filesystem::remove(path);
}
