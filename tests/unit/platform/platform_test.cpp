// The platform layer's private folder and files, its fonts, and real child processes (a
// shell, never the mail programs), on Linux and on Windows.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <chrono>
#include <fstream>
#include <thread>

#include "fake_processes.h"
#include "platform/platform.h"
#include "test_env.h"

namespace {
struct Env {
  std::string name;
  std::optional<std::string> old;
  Env(std::string n, const std::string& value) : name(std::move(n)) {
    if (const char* v = std::getenv(name.c_str())) old = v;
    test_env::set(name.c_str(), value);
  }
  ~Env() {
    if (old)
      test_env::set(name.c_str(), *old);
    else
      test_env::unset(name.c_str());
  }
};

#ifndef _WIN32
mode_t mode_of(const std::filesystem::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 ? st.st_mode : 0;
}
#endif
}  // namespace

#ifndef _WIN32
TEST(Platform, PrivateTempFolder) {
  auto root = std::filesystem::temp_directory_path() / ("orvanta_private_" + test_env::pid());
  std::filesystem::create_directories(root / "runtime");
  std::filesystem::create_directories(root / "tmp");
  std::filesystem::permissions(root / "runtime", std::filesystem::perms::owner_all);
  Env runtime("XDG_RUNTIME_DIR", (root / "runtime").string());
  Env tmp("TMPDIR", (root / "tmp").string());

  auto dir = platform::private_temp_folder();
  ASSERT_TRUE(dir);
  EXPECT_EQ(*dir, root / "runtime" / "orvanta");
  EXPECT_EQ(mode_of(*dir) & 07777, 0700u);

  // A folder of ours opened up to others is narrowed again.
  ::chmod(dir->c_str(), 0755);
  EXPECT_EQ(platform::private_temp_folder(), dir);
  EXPECT_EQ(mode_of(*dir) & 07777, 0700u);

  // A link in its place is refused: the folder in the temp folder instead.
  std::filesystem::remove(*dir);
  std::filesystem::create_directory_symlink(root / "tmp", *dir);
  std::string why;
  auto second = platform::private_temp_folder(&why);
  ASSERT_TRUE(second);
  const auto own = root / "tmp" / ("orvanta-" + std::to_string(::geteuid()));
  EXPECT_EQ(*second, own);
  EXPECT_EQ(mode_of(own) & 07777, 0700u);

  // A runtime folder others may write into is not used; a link at the temp name neither.
  std::filesystem::remove(*dir);
  ::chmod((root / "runtime").c_str(), 0777);
  std::filesystem::remove(own);
  std::filesystem::create_directory_symlink(root / "runtime", own);
  auto third = platform::private_temp_folder();
  ASSERT_TRUE(third);
  EXPECT_EQ(third->parent_path(), root / "tmp");
  EXPECT_NE(*third, own);
  EXPECT_TRUE(S_ISDIR(mode_of(*third)));
  EXPECT_EQ(mode_of(*third) & 07777, 0700u);
  std::filesystem::remove_all(root);
}
#else
TEST(Platform, PrivateTempFolder) {
  auto root = std::filesystem::temp_directory_path() / ("orvanta_private_" + test_env::pid());
  std::filesystem::create_directories(root / "tmp");
  Env tmp("TMP", (root / "tmp").string());
  Env temp("TEMP", (root / "tmp").string());

  auto dir = platform::private_temp_folder();
  ASSERT_TRUE(dir);
  EXPECT_EQ(*dir, root / "tmp" / "Orvanta");
  EXPECT_TRUE(std::filesystem::is_directory(*dir));
  EXPECT_EQ(platform::private_temp_folder(), dir);  // the same folder again

  // A file in its place is refused, with the system's reason.
  std::filesystem::remove(*dir);
  std::ofstream(*dir) << "x";
  std::string why;
  EXPECT_FALSE(platform::private_temp_folder(&why));
  EXPECT_FALSE(why.empty());
  std::filesystem::remove_all(root);
}
#endif

TEST(Platform, PrivateFilesReplaceWhole) {
  auto dir = std::filesystem::temp_directory_path() / ("orvanta_files_" + test_env::pid());
  std::filesystem::create_directories(dir);
  auto f = dir / "a.pdf";
  ASSERT_FALSE(platform::replace_private_file(f, "first"));
  ASSERT_FALSE(platform::replace_private_file(f, "second"));
#ifndef _WIN32
  EXPECT_EQ(mode_of(f) & 0777, 0600u);
#endif
  EXPECT_EQ(std::filesystem::file_size(f), 6u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);  // no leftovers
  EXPECT_TRUE(platform::replace_private_file(dir / "missing" / "b.pdf", "x"));

  // New files are never made through what is already there, a link included.
  EXPECT_FALSE(platform::create_new_file(dir / "new", true));
  EXPECT_TRUE(platform::create_new_file(dir / "new", true));
#ifndef _WIN32
  EXPECT_EQ(mode_of(dir / "new") & 0777, 0600u);
  std::filesystem::create_symlink(dir / "nowhere", dir / "link");
  EXPECT_TRUE(platform::create_new_file(dir / "link", false));
  EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));
#endif
  std::filesystem::remove_all(dir);
}

#ifndef _WIN32
TEST(Platform, ChildProcesses) {
  auto r = platform::run_child({"/bin/sh", {"-c", "exit 7"}, {}, true});
  EXPECT_TRUE(r.started);
  EXPECT_EQ(r.exit_code, 7);
  // The extra variables reach the child unchanged, beside our own.
  test_env::set("ORVANTA_KEEP", "kept");
  r = platform::run_child(
      {"/bin/sh", {"-c", "test \"$OV_FILES\" = 'α|β' && test \"$ORVANTA_KEEP\" = kept"}, {{"OV_FILES", "α|β"}}, true});
  test_env::unset("ORVANTA_KEEP");
  EXPECT_TRUE(r.started);
  EXPECT_EQ(r.exit_code, 0);
  r = platform::run_child({"/no/such/program", {}, {}, true});
  EXPECT_FALSE(r.started);
  EXPECT_FALSE(r.error.empty());
  EXPECT_FALSE(platform::powershell_program());  // no Outlook to drive here
}

// A child left to run: an exit within its wait is told, however long the wait may be, a
// child that runs on is left running when the wait is over, and it is reaped once it ends.
TEST(Platform, AChildLeftToRunTellsAnEarlyExitAndIsReapedOnceItEnds) {
  using namespace std::chrono_literals;
  auto r = platform::run_child({"/bin/sh", {"-c", "exit 4"}, {}, false, 600s});
  EXPECT_TRUE(r.started);
  EXPECT_FALSE(r.running);
  EXPECT_EQ(r.exit_code, 4);
  r = platform::run_child({"/bin/sh", {"-c", "kill -KILL $$"}, {}, false, 600s});
  EXPECT_FALSE(r.running);
  EXPECT_EQ(r.exit_code, 128 + 9);

  // Runs until the test lets it end.
  const auto dir = std::filesystem::temp_directory_path() / ("orvanta_child_" + test_env::pid());
  std::filesystem::create_directories(dir);
  const std::string pid_file = (dir / "pid").string(), release = (dir / "release").string();
  r = platform::run_child({"/bin/sh",
                           {"-c", "echo $$ >\"$0.tmp\" && mv \"$0.tmp\" \"$0\"; until [ -e \"$1\" ]; do sleep 0.05; done",
                            pid_file, release},
                           {},
                           false,
                           50ms});
  EXPECT_TRUE(r.started);
  EXPECT_TRUE(r.running);
  EXPECT_TRUE(r.error.empty());
  // Its process id, then the end it was waiting for; until it is reaped it stays a zombie
  // of ours under /proc.
  const auto limit = std::chrono::steady_clock::now() + 120s;
  auto before_limit = [&] { return std::chrono::steady_clock::now() < limit; };
  while (!std::filesystem::exists(pid_file) && before_limit()) std::this_thread::sleep_for(20ms);
  std::string pid;
  std::ifstream(pid_file) >> pid;
  ASSERT_FALSE(pid.empty());
  const std::filesystem::path proc = std::filesystem::path("/proc") / pid;
  EXPECT_TRUE(std::filesystem::exists(proc));
  std::ofstream(release).put('x');
  while (std::filesystem::exists(proc) && before_limit()) std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(std::filesystem::exists(proc)) << "the child was never reaped";
  std::filesystem::remove_all(dir);
}
#else
TEST(Platform, ChildProcesses) {
  const std::filesystem::path cmd =
      std::filesystem::path(platform::env("SystemRoot").value_or("C:\\windows")) / "system32" / "cmd.exe";
  auto r = platform::run_child({cmd, {"/c", "exit 7"}, {}, true});
  EXPECT_TRUE(r.started) << r.error;
  EXPECT_EQ(r.exit_code, 7);
  // The extra variables reach the child beside our own.
  test_env::set("ORVANTA_KEEP", "2");
  r = platform::run_child({cmd, {"/c", "exit %OV_CODE%%ORVANTA_KEEP%"}, {{"OV_CODE", "1"}}, true});
  test_env::unset("ORVANTA_KEEP");
  EXPECT_TRUE(r.started) << r.error;
  EXPECT_EQ(r.exit_code, 12);
  // Only absolute paths are started: nothing is looked up by name.
  r = platform::run_child({"cmd.exe", {"/c", "exit 0"}, {}, true});
  EXPECT_FALSE(r.started);
  EXPECT_FALSE(r.error.empty());
  r = platform::run_child({"C:\\no\\such\\program.exe", {}, {}, true});
  EXPECT_FALSE(r.started);
  EXPECT_FALSE(r.error.empty());
  // Left to run: an exit within its wait is told.
  r = platform::run_child({cmd, {"/c", "exit 4"}, {}, false, std::chrono::seconds(600)});
  EXPECT_TRUE(r.started) << r.error;
  EXPECT_FALSE(r.running);
  EXPECT_EQ(r.exit_code, 4);
}
#endif

// Opening a document goes through the process boundary tests replace, so no test ever
// starts the system's viewer: xdg-open on Linux, the shell's open verb on Windows.
TEST(Platform, OpeningADocumentReachesTheLauncher) {
  FakeProcesses processes;
  const std::filesystem::path doc = std::filesystem::temp_directory_path() / "orvanta_report.pdf";
  EXPECT_FALSE(platform::open_document(doc));
  auto started = processes.started();
  ASSERT_EQ(started.size(), 1u);
#ifdef _WIN32
  EXPECT_EQ(started[0].program, doc);
  EXPECT_TRUE(started[0].args.empty());
#else
  EXPECT_EQ(started[0].program, "xdg-open");
  EXPECT_EQ(started[0].args, std::vector<std::string>{doc.string()});
#endif
  EXPECT_FALSE(started[0].wait);
}

// Every role has a font file: the system's own when present (Segoe UI on Windows), else a
// copy in the "fonts" folder beside the program (Wine has no Segoe UI).
TEST(Platform, FontFiles) {
  const platform::FontFiles f = platform::font_files();
#ifdef _WIN32
  const std::filesystem::path system = std::filesystem::path(platform::env("SystemRoot").value_or("C:\\windows")) / "Fonts";
  struct Role {
    const std::filesystem::path& file;
    const char* segoe;
  };
  for (const Role& r : {Role{f.regular, "segoeui.ttf"}, Role{f.bold, "segoeuib.ttf"}, Role{f.symbols, "seguisym.ttf"},
                        Role{f.mono, "consola.ttf"}}) {
    SCOPED_TRACE(r.segoe);
    EXPECT_TRUE(std::filesystem::exists(r.file)) << r.file.string();
    if (std::filesystem::exists(system / r.segoe))
      EXPECT_EQ(r.file.filename(), r.segoe);
    else
      EXPECT_EQ(r.file.parent_path().filename(), "fonts");
  }
#else
  for (const auto* file : {&f.regular, &f.bold, &f.symbols, &f.mono}) EXPECT_TRUE(std::filesystem::exists(*file)) << file->string();
#endif
}
