// The platform layer on Linux: DejaVu fonts, XDG folders, xdg-open, zenity and posix_spawn.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <thread>

#include "platform/platform.h"

extern char** environ;

namespace platform {
namespace {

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

std::filesystem::path first_existing(std::initializer_list<const char*> candidates) {
  for (const char* c : candidates) {
    std::error_code ec;
    if (std::filesystem::exists(c, ec)) return c;
  }
  return {};
}

// A NULL-terminated array of pointers into `strings`, for the exec family.
std::vector<char*> c_array(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Starts argv with the extra variables added; returns the child's pid or -1.
pid_t spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& extra_env,
            bool quiet_stdout) {
  if (argv.empty()) return -1;
  std::vector<std::string> env_strings;
  for (char** e = environ; e && *e; ++e) {
    std::string_view kv(*e);
    auto eq = kv.find('=');
    if (eq != std::string_view::npos && extra_env.count(std::string(kv.substr(0, eq)))) continue;
    env_strings.emplace_back(kv);
  }
  for (const auto& [k, v] : extra_env) env_strings.push_back(k + "=" + v);
  std::vector<char*> envp = c_array(env_strings);
  std::vector<std::string> args = argv;
  std::vector<char*> argp = c_array(args);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (quiet_stdout) posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

std::optional<int> wait_for(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return std::nullopt;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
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
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return std::nullopt;
  }
  std::string out;
  std::array<char, 4096> buf;
  ssize_t n;
  while ((n = read(fds[0], buf.data(), buf.size())) > 0 || (n < 0 && errno == EINTR))
    if (n > 0) out.append(buf.data(), static_cast<std::size_t>(n));
  close(fds[0]);
  auto code = wait_for(pid);
  if (!code) return std::nullopt;
  return std::make_pair(out, *code);
}

std::vector<std::string> zenity_filters(const std::vector<FileFilter>& filters) {
  std::vector<std::string> args;
  for (const auto& f : filters) {
    std::string pattern = f.name + " |";
    for (const auto& e : f.extensions) pattern += " *." + e;
    args.push_back("--file-filter=" + pattern);
  }
  return args;
}

std::optional<std::filesystem::path> chosen_path(const std::optional<std::pair<std::string, int>>& r) {
  if (!r || r->second != 0) return std::nullopt;
  std::string p = r->first;
  while (!p.empty() && (p.back() == '\n' || p.back() == '\r')) p.pop_back();
  if (p.empty()) return std::nullopt;
  return std::filesystem::path(p);
}

}  // namespace

std::optional<std::string> env(const char* name) {
  const char* v = std::getenv(name);
  if (!v) return std::nullopt;
  std::string s(v);
  if (!valid_utf8(s)) return std::nullopt;
  return s;
}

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
  return ".";
}

std::filesystem::path temp_dir() {
  std::error_code ec;
  auto p = std::filesystem::temp_directory_path(ec);
  if (ec) return "/tmp";
  return p;
}

std::optional<std::string> write_file(const std::filesystem::path& path, std::string_view bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return std::string(std::strerror(errno));
  std::size_t n = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), f);
  int err = n == bytes.size() ? 0 : errno;
  if (std::fclose(f) != 0 && err == 0) err = errno;
  if (n != bytes.size() || err != 0) return std::string(std::strerror(err ? err : EIO));
  return std::nullopt;
}

bool write_file_atomically(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  bool ok = done == bytes.size() && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::error_code ec;
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

void open_with_default_program(const std::filesystem::path& path) {
  pid_t pid = spawn({"xdg-open", path.string()}, {}, true);
  if (pid > 0) {
    // Reap it in the background so no zombie is left; xdg-open returns quickly.
    std::thread([pid] { (void)wait_for(pid); }).detach();
  }
}

std::optional<std::filesystem::path> save_file_dialog(const std::string& suggested_name,
                                                      const std::vector<FileFilter>& filters) {
  std::vector<std::string> argv{"zenity", "--file-selection", "--save", "--confirm-overwrite",
                                "--filename=" + suggested_name};
  for (auto& f : zenity_filters(filters)) argv.push_back(f);
  return chosen_path(capture(argv));
}

std::optional<std::filesystem::path> open_file_dialog(const std::vector<FileFilter>& filters) {
  std::vector<std::string> argv{"zenity", "--file-selection"};
  for (auto& f : zenity_filters(filters)) argv.push_back(f);
  return chosen_path(capture(argv));
}

std::optional<int> run_hidden(const std::vector<std::string>& argv, const std::map<std::string, std::string>& extra_env) {
  pid_t pid = spawn(argv, extra_env, true);
  if (pid < 0) return std::nullopt;
  return wait_for(pid);
}

}  // namespace platform
