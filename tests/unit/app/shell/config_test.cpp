/*
 * Checks how the settings are parsed, printed, saved and protected against loss. Parsing and
 * printing are tested on strings first, then through real files. The tests of save_config,
 * load_config and build_app point APPDATA at a temporary folder named after the process id. The
 * variable belongs to the whole process, so they unset it and remove the folder before they end.
 * The race test at the end bypasses APPDATA and writes to a path of its own.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/app.h"
#include "app/shell/config.h"
#include "test_env.h"

namespace {
// Reads in binary so that comparisons are byte for byte on every platform. A file that cannot be
// opened gives an empty string and no error, which the race test relies on.
std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

TEST(ConfigField, KeysInFileOrder) {
  EXPECT_EQ(config_field("url"), 0);
  EXPECT_EQ(config_field("nav_closed"), 9);
  EXPECT_EQ(config_field("wb_chime"), 8);
  // Ten is one past the last index, 9, and means that the name is not a field. Names are matched
  // by exact case.
  EXPECT_EQ(config_field("URL"), 10);
  EXPECT_EQ(config_field("later_key"), 10);
}

TEST(DeserializeConfig, TableOfFiles) {
  struct Case {
    const char* name;
    const char* text;
    bool ok;
  };
  // The file is either an object or an array of values in field order. Url and username are
  // required, so an array holds from two to ten values. Unknown keys are skipped whatever their
  // shape, but a known key that appears twice or has the wrong type fails the whole file, and so
  // does anything except white space after the closing bracket.
  const Case cases[] = {
      {"only url and username", R"({"url":"https://a","username":"u"})", true},
      {"unknown key of any shape", R"({"url":"a","username":"u","later":{"x":[1,{"y":null}]}})", true},
      {"full array form", R"(["a","u",["P"],"102","Co",["600"],false,false,false,["Κίνηση"]])", true},
      {"array of two", R"(["a","u"])", true},
      {"array of one", R"(["a"])", false},
      {"array of eleven", R"(["a","u",[],"","",[],true,true,true,[],1])", false},
      {"missing username", R"({"url":"a"})", false},
      {"duplicate key", R"({"url":"a","username":"u","url":"b"})", false},
      {"bool as string", R"({"url":"a","username":"u","wb_detail":"true"})", false},
      {"null text", R"({"url":null,"username":"u"})", false},
      {"list with a number", R"({"url":"a","username":"u","extra_pins":["A",1]})", false},
      {"nested list", R"({"url":"a","username":"u","nav_closed":[["x"]]})", false},
      {"trailing text", R"({"url":"a","username":"u"} x)", false},
      {"trailing white space", "{\"url\":\"a\",\"username\":\"u\"}\n  \t", true},
      {"not json", "url=a", false},
      {"a bare string", R"("a")", false},
      {"invalid utf-8", "{\"url\":\"\xff\",\"username\":\"u\"}", false},
      {"empty", "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(deserialize_config(c.text).has_value(), c.ok) << c.name;
}

TEST(DeserializeConfig, DefaultsFillMissingFields) {
  auto c = deserialize_config(R"({"username":"maria","url":"https://pbx/orvanta-api","extra":1})");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->url, "https://pbx/orvanta-api");
  EXPECT_EQ(c->username, "maria");
  EXPECT_TRUE(c->extra_pins.empty());
  EXPECT_TRUE(c->wb_detail && c->wb_members && c->wb_chime);
  // Positions follow the field order: url, username, extra_pins, my_ext. The array stops after
  // four, so wb_chime, at index 8, keeps its default.
  auto a = deserialize_config(R"(["a","u",["P1","P2"],"102"])");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->extra_pins, (std::vector<std::string>{"P1", "P2"}));
  EXPECT_EQ(a->my_ext, "102");
  EXPECT_TRUE(a->wb_chime);
}

TEST(SerializeConfig, ExactBytes) {
  Config c;
  c.url = "https://pbx/orvanta-api";
  c.username = "μαρία";
  c.extra_pins = {"AA:BB", "CC"};
  c.company = "Ορβάντα \"Α.Ε.\"\n";
  c.wb_chime = false;
  c.nav_closed = {"Κίνηση"};
  // The layout is fixed: two spaces of indent, an empty list on one line, a filled one with an
  // item per line, and no line break at the end. Greek text is written as it is, while quotes and
  // line breaks are escaped. A change to the printer shows up here as a difference in bytes.
  const char* expected =
      "{\n"
      "  \"url\": \"https://pbx/orvanta-api\",\n"
      "  \"username\": \"μαρία\",\n"
      "  \"extra_pins\": [\n"
      "    \"AA:BB\",\n"
      "    \"CC\"\n"
      "  ],\n"
      "  \"my_ext\": \"\",\n"
      "  \"company\": \"Ορβάντα \\\"Α.Ε.\\\"\\n\",\n"
      "  \"wb_hidden\": [],\n"
      "  \"wb_detail\": true,\n"
      "  \"wb_members\": true,\n"
      "  \"wb_chime\": false,\n"
      "  \"nav_closed\": [\n"
      "    \"Κίνηση\"\n"
      "  ]\n"
      "}";
  EXPECT_EQ(serialize_config(c), expected);
  EXPECT_EQ(deserialize_config(serialize_config(c)), c);
}

TEST(SaveConfig, FolderCreatedAndReadOnlyFolderKeepsOldFile) {
  auto dir = std::filesystem::temp_directory_path() / ("orvanta_cfg_" + test_env::pid());
  std::filesystem::remove_all(dir);
  // Set before any save, because config_path takes its folder from this variable. Neither the
  // folder nor its Orvanta subfolder exists yet, so the first save has to create both.
  test_env::set("APPDATA", dir);
  Config c;
  c.url = "https://a/orvanta-api";
  c.username = "u";
  c.extra_pins = {"FP"};
  save_config(c);
  ASSERT_EQ(config_path(), dir / "Orvanta" / "config.json");
  EXPECT_EQ(load_config(), c);

#ifndef _WIN32
  // Without write permission on the folder no new file can be made in it, so the save fails and
  // the old settings must still load. The permission is given back before the check, since
  // remove_all needs it too.
  if (::geteuid() != 0) {  // root ignores folder permissions
    ::chmod((dir / "Orvanta").c_str(), 0555);
    Config other = c;
    other.username = "someone else";
    save_config(other);
    ::chmod((dir / "Orvanta").c_str(), 0755);
    EXPECT_EQ(load_config(), c);
  }
#endif
  // A write that cannot happen (the target is a folder) leaves no temporary file behind
  // and the file as it was.
  auto blocked = dir / "blocked";
  // A folder cannot be replaced by a file, so the write fails at its target even though the place
  // around it is writable.
  std::filesystem::create_directories(blocked / "config.json");
  EXPECT_FALSE(write_config_file(blocked / "config.json", c));
  EXPECT_FALSE(std::filesystem::exists(blocked / "config.json.tmp"));
  EXPECT_EQ(slurp(dir / "Orvanta" / "config.json"), serialize_config(c));
  test_env::unset("APPDATA");
  std::filesystem::remove_all(dir);
}

TEST(LoadConfig, BrokenFileGivesDefaults) {
  auto dir = std::filesystem::temp_directory_path() / ("orvanta_cfg2_" + test_env::pid());
  std::filesystem::create_directories(dir / "Orvanta");
  // The url and username here are well formed, yet they fall back to the defaults as well: a file
  // is taken whole or not at all.
  std::ofstream(dir / "Orvanta" / "config.json") << R"({"url":"a","username":"u","wb_detail":"true"})";
  test_env::set("APPDATA", dir);
  EXPECT_EQ(load_config(), Config{});
  test_env::unset("APPDATA");
  std::filesystem::remove_all(dir);
}

// One wrongly typed member makes the whole file unreadable; what the user had there must
// survive the next save, kept beside it, and start-up says so.
TEST(LoadConfig, AnUnreadableFileIsKeptBeforeAnythingIsWrittenOverIt) {
  auto dir = std::filesystem::temp_directory_path() / ("orvanta_cfg3_" + test_env::pid());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "Orvanta");
  const std::string broken =
      "{\"url\":\"https://pbx/orvanta-api\",\"username\":\"maria\",\"extra_pins\":[\"AA:BB\"],\"wb_detail\":\"true\"}";
  std::ofstream(dir / "Orvanta" / "config.json", std::ios::binary) << broken;
  test_env::set("APPDATA", dir);
  auto kept = dir / "Orvanta" / "config.unreadable.json";
  EXPECT_EQ(unreadable_copy_path(dir / "Orvanta" / "config.json"), kept);

  ConfigLoad loaded = load_config_keeping_unreadable();
  EXPECT_EQ(loaded.config, Config{}) << "the program starts with the defaults";
  ASSERT_TRUE(loaded.kept_as);
  EXPECT_EQ(*loaded.kept_as, kept);
  EXPECT_EQ(slurp(kept), broken);
  // The copy already holds the bytes of the unreadable file, so it is reported again and not made
  // a second time.
  EXPECT_EQ(load_config_keeping_unreadable().kept_as, kept) << "a second start finds the same bytes kept";

  // A save without the copy at start (say it was removed) still keeps the file first.
  std::filesystem::remove(kept);
  Config c;
  c.username = "u";
  // The broken file is still in place, so save_config has to notice by itself that it cannot be
  // read and copy it before writing.
  save_config(c);
  EXPECT_EQ(slurp(kept), broken) << "byte for byte";
  EXPECT_EQ(load_config(), c);
  // A readable file is simply replaced: no copy is made of it.
  std::filesystem::remove(kept);
  // The save just above left a readable file, so this one has nothing to rescue.
  c.username = "v";
  save_config(c);
  EXPECT_FALSE(std::filesystem::exists(kept));

  // The copy's name is free again, so this unreadable text is the one that gets kept. The steps
  // below depend on the copy holding exactly these bytes.
  std::ofstream(dir / "Orvanta" / "config.json", std::ios::binary) << "[1,2";
  save_config(c);
  EXPECT_EQ(slurp(kept), "[1,2");
  EXPECT_EQ(load_config(), c);
  // A kept copy is never written over: a second unreadable file leaves it as it was, and
  // there is never a pile of copies.
  std::ofstream(dir / "Orvanta" / "config.json", std::ios::binary) << "{\"url\":";
  // The name is taken by "[1,2", so this save makes no copy and goes on to replace the file.
  save_config(c);
  EXPECT_EQ(slurp(kept), "[1,2");
  EXPECT_EQ(load_config(), c);
  std::ofstream(dir / "Orvanta" / "config.json", std::ios::binary) << "{";
  // kept_as is set only when the copy matches the file that was just read. Here the file is "{"
  // and the copy "[1,2", so start-up must not claim that the file was kept.
  EXPECT_FALSE(load_config_keeping_unreadable().kept_as) << "the copy holds another file's bytes";
  EXPECT_EQ(slurp(kept), "[1,2");
  int copies = 0;
  // Counts names that contain the word, so a numbered or temporary variant of the copy would be
  // found as well.
  for (const auto& e : std::filesystem::directory_iterator(dir / "Orvanta"))
    copies += e.path().filename().string().find("unreadable") != std::string::npos;
  EXPECT_EQ(copies, 1);

  // When the copy cannot be written, the unreadable file is not written over either.
  std::ofstream(dir / "Orvanta" / "config.json", std::ios::binary) << broken;
  std::filesystem::remove(kept);
  std::filesystem::create_directories(kept);  // the copy's name is taken by a folder
  // The order matters: copy first, write after. With the copy impossible the new settings are
  // given up, and the user's bytes stay where they were.
  save_config(c);
  EXPECT_EQ(slurp(dir / "Orvanta" / "config.json"), broken);
  test_env::unset("APPDATA");
  std::filesystem::remove_all(dir);
}

TEST(LoadConfig, TheKeptCopyIsNamedAfterAnyName) {
  // The u8 literals make the path from UTF-8 whatever the system's code page. Only names are
  // compared, so nothing is created on disk.
  const auto dir = std::filesystem::temp_directory_path() / u8"ρυθμίσεις";
  EXPECT_EQ(unreadable_copy_path(dir / u8"αρχείο.json"), dir / u8"αρχείο.unreadable.json");
}

TEST(LoadConfig, StartUpSaysTheFileWasKept) {
  auto dir = std::filesystem::temp_directory_path() / ("orvanta_cfg4_" + test_env::pid());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "Orvanta");
  std::ofstream(dir / "Orvanta" / "config.json", std::ios::binary) << R"({"url":1})";
  test_env::set("APPDATA", dir);
  // build_app loads the settings itself, so the variable and the broken file have to be in place
  // before it is called.
  auto app = build_app();
  EXPECT_EQ(app->config, Config{});
  EXPECT_EQ(app->status_line,
            "Το αρχείο ρυθμίσεων δεν διαβάστηκε· φυλάχτηκε ως config.unreadable.json και ισχύουν οι προεπιλογές.");
  test_env::unset("APPDATA");
  std::filesystem::remove_all(dir);
}

#ifndef _WIN32
// Two writers saving at once while a third starts: every read finds one whole file, and
// no temporary file is left behind. (Threads, not forked programs: a child forked from a
// process whose other threads hold the sanitizer's allocator lock waits for it for ever.)
TEST(SaveConfig, TwoWritersAtOnceNeverTearTheFile) {
  auto dir = std::filesystem::temp_directory_path() / ("orvanta_cfg_race_" + test_env::pid());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto path = dir / "config.json";
  Config a, b;
  a.url = "https://pbx-a/orvanta-api";
  a.username = "maria";
  a.extra_pins = {"AA:BB:CC", "DD:EE:FF"};
  b.url = "https://pbx-b/orvanta-api";
  b.username = std::string(3000, 'x');  // a longer file: a torn one would be caught short
  b.nav_closed = {"Κίνηση", "Ζωντανά"};
  // Written once before the threads start, so that the reader finds a whole file from its first
  // pass.
  ASSERT_TRUE(write_config_file(path, a));

  constexpr int kWrites = 300;
  // Atomic because both writers change them while this thread reads. When running reaches 0 the
  // reading loop ends.
  std::atomic<int> running{2}, failed{0};
  std::vector<std::thread> writers;
  for (int w = 0; w < 2; ++w)
    writers.emplace_back([&, w] {
      for (int i = 0; i < kWrites; ++i)
        if (!write_config_file(path, w == 0 ? a : b)) ++failed;
      --running;
    });
  int reads = 0, torn = 0;
  while (running > 0) {
    std::string t = slurp(path);
    auto c = deserialize_config(t);
    ++reads;
    // A read must equal one of the two settings exactly; a mixture that happened to parse would be
    // caught too. A file missing for a moment reads as an empty string, which does not parse, so a
    // gap during the replacement also counts as torn.
    if (!c || (*c != a && *c != b)) ++torn;
  }
  for (std::thread& t : writers) t.join();
  EXPECT_EQ(failed, 0) << "every write succeeded";
  EXPECT_EQ(torn, 0) << "of " << reads << " reads";
  // Guards the test itself: with hardly any reads during the writes, a count of no torn files
  // would prove little.
  EXPECT_GT(reads, 10);
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir)) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"config.json"}) << "no temporary file and no kept copy";
  std::filesystem::remove_all(dir);
}
#endif
