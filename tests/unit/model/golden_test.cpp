// Golden pages: every tests/golden/<page>/<case>.reply.json is built with
// build_report_page and its block dump compared with <case>.expected.txt. An optional
// <case>.options.json sets {"search", "only_not_answered_later", "grouping"}.
// Lines of an expected file that start with "#" are comments.
#include <gtest/gtest.h>

#include "compact_reply.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "block_dump.h"
#include "model/report_builders.h"

namespace fs = std::filesystem;

namespace {
// The report page whose name is the folder's.
std::optional<Page> page_of_folder(const std::string& folder) {
  // The folder name must equal the page name exactly, and pages that are not report pages are
  // skipped even when their name fits.
  for (const auto& info : all_pages())
    if (is_report_page(info.page) && info.name == folder) return info.page;
  return std::nullopt;
}

std::optional<std::string> read_golden_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  // A missing file gives nullopt while an empty one gives an empty text; the callers need this
  // difference, as the options file may be absent.
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Without comment lines and without trailing blank lines.
std::string expected_text(const std::string& raw) {
  std::string out;
  std::istringstream in(raw);
  std::string line;
  while (std::getline(in, line)) {
    // The carriage return goes first, so that expected files saved with Windows line ends compare
    // equal and a blank line among them is really empty.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == '#') continue;
    // Each kept line gets a newline, also a last line that had none. The loop below then reduces
    // blank lines at the end: "a\n\n\n" becomes "a\n".
    out += line + "\n";
  }
  while (out.size() >= 2 && out[out.size() - 1] == '\n' && out[out.size() - 2] == '\n') out.pop_back();
  return out;
}

std::vector<std::string> lines_of(const std::string& s) {
  std::vector<std::string> v;
  std::istringstream in(s);
  std::string line;
  while (std::getline(in, line)) v.push_back(line);
  return v;
}

std::string first_difference(const std::string& want, const std::string& got) {
  auto a = lines_of(want), b = lines_of(got);
  // The loop runs to the longer of the two texts, with "<end>" for the side that has run out, so a
  // dump that is merely cut short is reported at its first missing line.
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    std::string x = i < a.size() ? a[i] : "<end>";
    std::string y = i < b.size() ? b[i] : "<end>";
    if (x != y) return "dump line " + std::to_string(i + 1) + ":\n  expected: " + x + "\n  actual:   " + y;
  }
  return "no line differs";
}

ReportInputs read_options(const fs::path& p) {
  ReportInputs in;
  auto raw = read_golden_file(p);
  // Without an options file the page is built with the default inputs.
  if (!raw) return in;
  Json o = parse_json_or_null(*raw);
  in.search = text(o, "search");
  // The flag is copied when the file really holds a boolean; otherwise the default of ReportInputs
  // stays in force.
  if (member(o, "only_not_answered_later").is_boolean()) in.only_not_answered_later = flag(o, "only_not_answered_later");
  std::string g = text(o, "grouping");
  // An absent or unknown grouping matches none of these and leaves the default.
  if (g == "day") in.grouping = TrafficGrouping::Day;
  if (g == "weekday") in.grouping = TrafficGrouping::Weekday;
  if (g == "month") in.grouping = TrafficGrouping::Month;
  return in;
}

const std::string kReplySuffix = ".reply.json";
}  // namespace

TEST(GoldenPages, EveryCaseMatchesItsExpectedDump) {
  fs::path root = fs::path(ORVANTA_TESTS_DIR) / "golden";
  ASSERT_TRUE(fs::is_directory(root)) << root;
  std::vector<fs::path> replies;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    std::string name = e.path().filename().string();
    // The name has to be longer than the suffix, which rules out a case with an empty name.
    if (e.is_regular_file() && name.size() > kReplySuffix.size() && name.ends_with(kReplySuffix))
      replies.push_back(e.path());
  }
  // Directory iteration has no fixed order, so sorting keeps the failures in the same order on
  // each run.
  std::sort(replies.begin(), replies.end());
  // Without this check, an empty folder would let the test pass without comparing anything.
  ASSERT_FALSE(replies.empty()) << "no golden cases under " << root;

  for (const auto& reply_path : replies) {
    std::string folder = reply_path.parent_path().filename().string();
    std::string name = reply_path.filename().string();
    std::string stem = name.substr(0, name.size() - kReplySuffix.size());
    std::string where = folder + "/" + stem;
    SCOPED_TRACE(where);

    std::optional<Page> page = page_of_folder(folder);
    // A broken case is recorded and skipped, so the remaining cases still run.
    if (!page) {
      ADD_FAILURE() << "unknown page folder " << folder;
      continue;
    }
    auto raw = read_golden_file(reply_path);
    CompactJson reply = compact_json_or_null(raw.value_or(""));
    // Parsing gives null both for invalid text and for a reply that is the literal null. The
    // search for "null" in the raw text lets the second kind through as a valid case.
    if (!raw || (reply.root().is_null() && raw->find("null") == std::string::npos)) {
      ADD_FAILURE() << "reply is not JSON: " << reply_path;
      continue;
    }
    auto expected_raw = read_golden_file(reply_path.parent_path() / (stem + ".expected.txt"));
    if (!expected_raw) {
      ADD_FAILURE() << "no expected dump for " << where;
      continue;
    }
    ReportInputs in = read_options(reply_path.parent_path() / (stem + ".options.json"));
    std::string want = expected_text(*expected_raw);
    std::string got = dump_blocks(build_report_page(*page, reply, in));
    // The whole texts decide; first_difference is used just to point at the line, and both dumps
    // follow in full so that a new expected file can be compared by eye.
    if (want != got) {
      ADD_FAILURE() << where << ": the page differs at " << first_difference(want, got) << "\n--- expected\n"
                    << want << "--- actual\n"
                    << got;
    }
  }
}
