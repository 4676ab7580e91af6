// The Linux platform layer's private folder and files, and real child processes (a shell,
// never the mail programs).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"

namespace {
struct Env {
  std::string name;
  std::optional<std::string> old;
  Env(std::string n, const std::string& value) : name(std::move(n)) {
    if (const char* v = std::getenv(name.c_str())) old = v;
    ::setenv(name.c_str(), value.c_str(), 1);
  }
  ~Env() {
    if (old)
      ::setenv(name.c_str(), old->c_str(), 1);
    else
      ::unsetenv(name.c_str());
  }
};

mode_t mode_of(const std::filesystem::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 ? st.st_mode : 0;
}
}  // namespace

TEST(Platform, PrivateTempFolder) {
  auto root = std::filesystem::temp_directory_path() / ("orvanta_private_" + std::to_string(::getpid()));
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

TEST(Platform, PrivateFilesReplaceWhole) {
  auto dir = std::filesystem::temp_directory_path() / ("orvanta_files_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto f = dir / "a.pdf";
  ASSERT_FALSE(platform::replace_private_file(f, "first"));
  ASSERT_FALSE(platform::replace_private_file(f, "second"));
  EXPECT_EQ(mode_of(f) & 0777, 0600u);
  EXPECT_EQ(std::filesystem::file_size(f), 6u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);  // no leftovers
  EXPECT_TRUE(platform::replace_private_file(dir / "missing" / "b.pdf", "x"));

  // New files are never made through what is already there, a link included.
  EXPECT_FALSE(platform::create_new_file(dir / "new", true));
  EXPECT_EQ(mode_of(dir / "new") & 0777, 0600u);
  EXPECT_TRUE(platform::create_new_file(dir / "new", true));
  std::filesystem::create_symlink(dir / "nowhere", dir / "link");
  EXPECT_TRUE(platform::create_new_file(dir / "link", false));
  EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));
  std::filesystem::remove_all(dir);
}

TEST(Platform, ChildProcesses) {
  auto r = platform::run_child({"/bin/sh", {"-c", "exit 7"}, {}, true});
  EXPECT_TRUE(r.started);
  EXPECT_EQ(r.exit_code, 7);
  // The extra variables reach the child unchanged, beside our own.
  ::setenv("ORVANTA_KEEP", "kept", 1);
  r = platform::run_child(
      {"/bin/sh", {"-c", "test \"$OV_FILES\" = 'α|β' && test \"$ORVANTA_KEEP\" = kept"}, {{"OV_FILES", "α|β"}}, true});
  ::unsetenv("ORVANTA_KEEP");
  EXPECT_TRUE(r.started);
  EXPECT_EQ(r.exit_code, 0);
  r = platform::run_child({"/no/such/program", {}, {}, true});
  EXPECT_FALSE(r.started);
  EXPECT_FALSE(r.error.empty());
  EXPECT_FALSE(platform::powershell_program());  // no Outlook to drive here
}
