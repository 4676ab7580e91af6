// The platform layer on Linux: DejaVu fonts, XDG folders, xdg-open, zenity and posix_spawn.
// There is no Outlook here: the mail goes straight to the unsent-message file.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <system_error>
#include <thread>

#include "platform/platform.h"

// Answers the program's system requests on Linux by starting helper programs and by writing files
// with direct POSIX calls. Opening a document goes through run_child, which hands the request to a
// launcher set by tests or else to system_run_child; the file dialog runs zenity through capture
// instead and reads the chosen path from its output. File replacement writes a temporary file
// beside the target and renames it into place once its bytes are flushed. The launcher is shared
// state behind a mutex. Failures come back as strerror text, an empty optional or a status value,
// not as exceptions of their own.
extern char** environ;

namespace platform {
namespace {

// Takes the sequence length from the lead byte, then requires each following byte to look like
// 10xxxxxx. For C3 A9, C3 >> 5 is 6, so n is 2, and A9 & C0 is 80, which passes. A stray A9 at the
// start matches no lead pattern, gives n = 0 and is refused, as is a sequence cut off by the end
// of the string.
bool valid_utf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

// Order is preference: the first path that exists wins. The error_code overload makes an
// unreadable folder count as missing instead of throwing, and an empty path means none was found.
std::filesystem::path first_existing(std::initializer_list<const char*> candidates) {
  for (const char* c : candidates) {
    std::error_code ec;
    if (std::filesystem::exists(c, ec)) return c;
  }
  return {};
}

// A NULL-terminated array of pointers into `strings`, for the exec family.
std::vector<char*> c_array(std::vector<std::string>& strings) {
  // The pointers refer into the strings' own buffers, so the vector passed in must outlive the
  // result and stay unchanged. spawn and capture keep theirs as locals until posix_spawnp has
  // returned.
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Starts argv with the extra variables added; returns the child's pid, or -1 with errno set.
pid_t spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& extra_env,
            bool quiet_stdout) {
  if (argv.empty()) {
    errno = EINVAL;
    return -1;
  }
  std::vector<std::string> env_strings;
  for (char** e = environ; e && *e; ++e) {
    std::string_view kv(*e);
    auto eq = kv.find('=');
    // An inherited variable that extra_env also sets is left out, so the child does not get the
    // same name twice with two values.
    if (eq != std::string_view::npos && extra_env.count(std::string(kv.substr(0, eq)))) continue;
    env_strings.emplace_back(kv);
  }
  for (const auto& [k, v] : extra_env) env_strings.push_back(k + "=" + v);
  std::vector<char*> envp = c_array(env_strings);
  std::vector<std::string> args = argv;
  std::vector<char*> argp = c_array(args);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptor 1 is standard output and 2 is standard error; the latter is silenced whatever
  // quiet_stdout says.
  if (quiet_stdout) posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns its error number rather than promising to set errno, so it is copied
  // there for the callers that read errno.
  if (rc != 0) {
    errno = rc;
    return -1;
  }
  return pid;
}

// Folds a wait status into one number the way shells do: a normal exit keeps its code, and a child
// killed by signal 9 gives 128 + 9 = 137.
int exit_code_of(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

std::optional<int> wait_for(pid_t pid) {
  int status = 0;
  // A signal arriving in this process can interrupt waitpid while the child still runs, so EINTR
  // means wait again; other errors give no exit code.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return std::nullopt;
  }
  return exit_code_of(status);
}

// Runs argv and returns its standard output and exit code.
std::optional<std::pair<std::string, int>> capture(const std::vector<std::string>& argv) {
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  std::vector<std::string> args = argv;
  std::vector<char*> argp = c_array(args);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, argp[0], &actions, nullptr, argp.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must close its copy of the write end before reading. While it stays open the pipe
  // has a writer, and the loop below would not see the end of the output.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return std::nullopt;
  }
  std::string out;
  std::array<char, 4096> buf;
  ssize_t n;
  // Reads to the end of the output before waiting for the child. Waiting first could hang both
  // sides, because a child that fills the pipe blocks until someone reads it.
  while ((n = read(fds[0], buf.data(), buf.size())) > 0 || (n < 0 && errno == EINTR))
    if (n > 0) out.append(buf.data(), static_cast<std::size_t>(n));
  close(fds[0]);
  auto code = wait_for(pid);
  if (!code) return std::nullopt;
  return std::make_pair(out, *code);
}

// Builds one argument per filter in zenity's "name | patterns" form: name Images with extensions
// png and jpg becomes "--file-filter=Images | *.png *.jpg". Extensions are expected without their
// dot.
std::vector<std::string> zenity_filters(const std::vector<FileFilter>& filters) {
  std::vector<std::string> args;
  for (const auto& f : filters) {
    std::string pattern = f.name + " |";
    for (const auto& e : f.extensions) pattern += " *." + e;
    args.push_back("--file-filter=" + pattern);
  }
  return args;
}

// A nonzero exit code, which zenity gives on cancel, counts as no choice. The line end zenity
// prints after the path is stripped, since it would otherwise become part of the file name.
std::optional<std::filesystem::path> chosen_path(const std::optional<std::pair<std::string, int>>& r) {
  if (!r || r->second != 0) return std::nullopt;
  std::string p = r->first;
  while (!p.empty() && (p.back() == '\n' || p.back() == '\r')) p.pop_back();
  if (p.empty()) return std::nullopt;
  return std::filesystem::path(p);
}


// The process boundary tests may replace.
struct Launcher {
  std::mutex lock;
  // Empty means that children are really started; run_child tests it on each call.
  ProcessLauncher fake;
  std::optional<std::filesystem::path> fake_powershell;
};
Launcher& launcher() {
  static Launcher l;
  return l;
}

// A child nobody waits for: a thread of its own reaps it whenever it ends, so no zombie is
// left, and tells its exit to the starter while that still waits (up to `within`).
ChildOutcome left_to_run(pid_t pid, std::chrono::milliseconds within, ChildOutcome out) {
  struct Exit {
    std::mutex lock;
    std::condition_variable ended;
    std::optional<int> code;  // once reaped
    int wait_errno = 0;       // when it could not be
  };
  // Shared by the starter and the reaping thread, because the starter may stop waiting and return
  // long before the child ends.
  auto watch = std::make_shared<Exit>();
  try {
    std::thread([pid, watch] {
      int status = 0;
      int r;
      do r = waitpid(pid, &status, 0);
      while (r < 0 && errno == EINTR);
      const int err = r < 0 ? errno : 0;
      // The result is stored under the lock the starter waits with, so it cannot slip between the
      // starter's check and its sleep.
      std::lock_guard guard(watch->lock);
      if (err != 0)
        watch->wait_errno = err;
      else
        watch->code = exit_code_of(status);
      watch->ended.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    out.running = true;  // no thread to reap it: left a zombie rather than waited for
    return out;
  }
  std::unique_lock hold(watch->lock);
  // The condition is tested before sleeping too, so a child that ended before this point is still
  // noticed. On a timeout the child is reported as running and the detached thread goes on to reap
  // it.
  if (!watch->ended.wait_for(hold, within, [&] { return watch->code || watch->wait_errno != 0; })) {
    out.running = true;
    return out;
  }
  if (watch->code)
    out.exit_code = *watch->code;
  else
    out.error = std::strerror(watch->wait_errno);
  return out;
}

// Three outcomes need telling apart: started stays false when the program could not be launched,
// error holds text when launching or waiting failed, and exit_code counts once the child has been
// reaped. With child.wait set this blocks until the child ends; otherwise left_to_run takes over
// the pid.
ChildOutcome system_run_child(const ChildProcess& child) {
  ChildOutcome out;
  std::vector<std::string> argv{child.program.string()};
  argv.insert(argv.end(), child.args.begin(), child.args.end());
  pid_t pid = spawn(argv, child.extra_env, true);
  if (pid < 0) {
    out.error = std::strerror(errno);
    return out;
  }
  out.started = true;
  if (!child.wait) return left_to_run(pid, child.exit_within, out);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      out.error = std::strerror(errno);
      return out;
    }
  }
  out.exit_code = exit_code_of(status);
  return out;
}

// A folder that is ours alone: a real folder (not a link), owned by us, no access for
// others. A folder of ours with wider rights is narrowed.
bool is_private_folder(const std::filesystem::path& dir, std::string* why) {
  struct stat st {};
  // lstat looks at the name itself, so a symbolic link fails the folder test below instead of
  // being followed to its target.
  if (::lstat(dir.c_str(), &st) != 0) {
    if (why) *why = dir.string() + ": " + std::strerror(errno);
    return false;
  }
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
    if (why) *why = dir.string() + ": " + std::strerror(EPERM);
    return false;
  }
  // The mask 077 picks the group and other bits: mode 0755 leaves 055 and is narrowed to 0700,
  // while 0700 leaves 0 and needs no change.
  if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0) {
    if (why) *why = dir.string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

// `dir` made (mode 0700) when missing, then checked.
bool make_private_folder(const std::filesystem::path& dir, std::string* why) {
  // An existing name is not an error yet; is_private_folder then decides whether what stands there
  // may be used.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    if (why) *why = dir.string() + ": " + std::strerror(errno);
    return false;
  }
  return is_private_folder(dir, why);
}

// The parent holds the private folder: ours, and nobody else may write into it.
bool is_safe_parent(const std::filesystem::path& dir) {
  // The mask 022 picks the write bits of group and others: 0755 passes, 0775 leaves 020 and is
  // refused.
  struct stat st {};
  return dir.is_absolute() && ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
         (st.st_mode & 022) == 0;
}
// Writes the bytes into the new file `fd` (named `tmp`), makes them durable and renames the
// file over `path`; on any failure the new file goes and the old one stays whole.
std::optional<std::string> finish_replacement(int fd, const std::filesystem::path& tmp,
                                              const std::filesystem::path& path, std::string_view bytes) {
  // write may take fewer bytes than asked, so `done` tracks how far it got. A return of 0 becomes
  // EIO, which keeps the loop from spinning without progress.
  std::size_t done = 0;
  int err = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      err = n < 0 ? errno : EIO;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  // The order matters: the bytes are flushed before the rename, so the target name does not come
  // to point at a file whose contents are still unwritten. The descriptor is closed on failure as
  // well, and the first error is the one reported.
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && std::rename(tmp.c_str(), path.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(tmp.c_str());
    return std::string(std::strerror(err));
  }
  return std::nullopt;
}

}  // namespace

// Unset and badly encoded values both come back as absent, but a variable set to nothing gives an
// empty string, so callers for whom that is no answer test for it.
std::optional<std::string> env(const char* name) {
  const char* v = std::getenv(name);
  if (!v) return std::nullopt;
  std::string s(v);
  if (!valid_utf8(s)) return std::nullopt;
  return s;
}

// A font that is not installed leaves an empty path in its field.
FontFiles font_files() {
  FontFiles f;
  f.regular = first_existing({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
  f.bold = first_existing({"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"});
  f.symbols = first_existing({"/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf",
                              "/usr/share/fonts/truetype/ancient-scripts/Symbola.ttf"});
  f.mono = first_existing({"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"});
  return f;
}

std::filesystem::path app_data_dir() {
  // APPDATA wins where set (tests and shared set-ups use it), then the XDG folder.
  if (auto a = env("APPDATA")) return std::filesystem::path(*a);
  if (auto x = env("XDG_CONFIG_HOME"); x && !x->empty()) return std::filesystem::path(*x);
  if (auto h = env("HOME"); h && !h->empty()) return std::filesystem::path(*h) / ".config";
  // Without any of the variables the current folder is used, so the result can be a relative path.
  return ".";
}

std::filesystem::path temp_dir() {
  std::error_code ec;
  auto p = std::filesystem::temp_directory_path(ec);
  if (ec) return "/tmp";
  return p;
}

// Writes straight into the target, which fopen empties first, so a failure midway leaves a partial
// file; the replace functions avoid that.
std::optional<std::string> write_file(const std::filesystem::path& path, std::string_view bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return std::string(std::strerror(errno));
  std::size_t n = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), f);
  int err = n == bytes.size() ? 0 : errno;
  // stdio buffers the data, so a full disk may show up only when fclose flushes it; its result
  // counts as part of the write.
  if (std::fclose(f) != 0 && err == 0) err = errno;
  if (n != bytes.size() || err != 0) return std::string(std::strerror(err ? err : EIO));
  return std::nullopt;
}

// replace_private_file returns text on failure and nothing on success, hence the negation. The
// resulting file is readable and writable by its owner alone.
bool write_file_atomically(const std::filesystem::path& path, std::string_view bytes) {
  return !replace_private_file(path, bytes);
}

// Unlike the replace functions, this leaves a file already at `path` untouched and reports Exists.
// The temporary file sits beside the target because a hard link cannot cross file systems.
NewFile create_file_atomically(const std::filesystem::path& path, std::string_view bytes) {
  std::string tmp = path.string() + ".XXXXXX";
  int fd = ::mkstemp(tmp.data());
  if (fd < 0) return NewFile::Failed;
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  bool ok = done == bytes.size() && ::fsync(fd) == 0;
  // close stands first so that it runs even when writing has already failed.
  ok = ::close(fd) == 0 && ok;
  // link() puts the whole file under the name, and fails when the name is taken.
  NewFile result = NewFile::Failed;
  if (ok && ::link(tmp.c_str(), path.c_str()) == 0)
    result = NewFile::Written;
  else if (ok && errno == EEXIST)
    result = NewFile::Exists;
  ::unlink(tmp.c_str());
  // The temporary name is gone in every case; after a successful link the contents live on under
  // `path`.
  return result;
}

// Success means only that xdg-open was started; its exit code is not looked at here.
std::optional<std::string> open_document(const std::filesystem::path& path) {
  ChildOutcome r = run_child(ChildProcess{"xdg-open", {path.string()}, {}, false});
  if (!r.started) return r.error;
  return std::nullopt;
}

// Gives xdg-open up to `wait` to fail. Nothing is returned when it exits with 0 or is still
// running by then, and an error text when it could not be started or waited for.
std::optional<std::string> open_document_awaiting_opener(const std::filesystem::path& path,
                                                         std::chrono::milliseconds wait) {
  ChildOutcome r = run_child(ChildProcess{"xdg-open", {path.string()}, {}, false, wait});
  if (!r.started || !r.error.empty()) return r.error;
  if (!r.running && r.exit_code != 0) return std::string();  // xdg-open's own failure: no program took the file
  return std::nullopt;
}

void open_with_default_program(const std::filesystem::path& path) { (void)open_document(path); }

// Tries the session's runtime folder, then a fixed name per user in the temporary folder, then a
// random name. `why` may keep the text of an earlier attempt, so success is told by the returned
// path.
std::optional<std::filesystem::path> private_temp_folder(std::string* why) {
  if (auto runtime = env("XDG_RUNTIME_DIR"); runtime && is_safe_parent(*runtime)) {
    std::filesystem::path dir = std::filesystem::path(*runtime) / "orvanta";
    if (make_private_folder(dir, why)) return dir;
  }
  std::filesystem::path tmp = temp_dir();
  std::filesystem::path dir = tmp / ("orvanta-" + std::to_string(::geteuid()));
  if (make_private_folder(dir, why)) return dir;
  // Someone else holds that name: a fresh folder of our own instead.
  std::string pattern = (tmp / ("orvanta-" + std::to_string(::geteuid()) + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data())) return std::filesystem::path(pattern);
  if (why) *why = pattern + ": " + std::strerror(errno);
  return std::nullopt;
}

// Claims the name by creating an empty file: O_EXCL makes the call fail when anything, even a
// dangling link, already has it. The mode 0666 is still reduced by the process umask.
std::optional<std::string> create_new_file(const std::filesystem::path& path, bool owner_only) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, owner_only ? 0600 : 0666);
  if (fd < 0) return std::string(std::strerror(errno));
  ::close(fd);
  return std::nullopt;
}

std::optional<std::string> rename_over(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0) return std::string(std::strerror(errno));
  return std::nullopt;
}

std::optional<std::string> replace_file(const std::filesystem::path& path, std::string_view bytes) {
  // A new file of our own beside the target (never through an existing name or link).
  std::filesystem::path tmp;
  int fd = -1;
  // Only a name already taken leads to another attempt, up to 16; other errors, such as a missing
  // folder, would repeat and are returned at once.
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    char suffix[32];
    std::random_device rd;
    std::snprintf(suffix, sizeof suffix, ".%08x%08x.tmp", rd(), rd());
    tmp = path;
    tmp += suffix;
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return std::string(std::strerror(errno));
  }
  if (fd < 0) return std::string(std::strerror(EEXIST));
  return finish_replacement(fd, tmp, path, bytes);
}

// Differs from replace_file in the rights of the result: mkstemp's 0600 survives the rename,
// whereas replace_file's 0666 is cut by the umask. Neither carries over the mode of the old file.
std::optional<std::string> replace_private_file(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::path tmp = path;
  tmp += ".XXXXXX";
  std::string name = tmp.string();
  int fd = ::mkstemp(name.data());  // a new file, mode 0600
  if (fd < 0) return std::string(std::strerror(errno));
  return finish_replacement(fd, name, path, bytes);
}

// zenity is a program of its own, placed by the window manager.
void set_dialog_owner(void*) {}

std::optional<std::filesystem::path> native_file_dialog(const FileDialog& d) {
  std::vector<std::string> argv{"zenity", "--file-selection"};
  if (d.save) {
    argv.push_back("--save");
    argv.push_back("--confirm-overwrite");
    argv.push_back("--filename=" + d.suggested_name);
  }
  for (auto& f : zenity_filters(d.filters)) argv.push_back(f);
  return chosen_path(capture(argv));
}

ChildOutcome run_child(const ChildProcess& child) {
  ProcessLauncher fake;
  {
    // The launcher is copied under the lock and called after its release, so a slow fake blocks
    // nobody and may itself call functions that take this lock.
    std::lock_guard guard(launcher().lock);
    fake = launcher().fake;
  }
  return fake ? fake(child) : system_run_child(child);
}

// Absent unless a test launcher is set, in which case the path given along with it is returned.
std::optional<std::filesystem::path> powershell_program() {
  std::lock_guard guard(launcher().lock);
  return launcher().fake ? launcher().fake_powershell : std::nullopt;
}

void set_process_launcher_for_tests(ProcessLauncher fake, std::optional<std::filesystem::path> powershell) {
  // Both values change under one lock, so a reader does not pair a new launcher with an old path.
  std::lock_guard guard(launcher().lock);
  launcher().fake = std::move(fake);
  launcher().fake_powershell = std::move(powershell);
}

}  // namespace platform
