// Runs a Python helper from tests/peers (a reader nobody here wrote: openpyxl, the email
// package) and reads the JSON it prints.
#pragma once
#ifndef _WIN32
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/json_read.h"

#ifndef _WIN32
extern char** environ;
#endif

namespace peer {

// Wine starts no Linux programs, so the Windows build of the tests has no peer to ask.
#ifdef _WIN32
inline constexpr bool kAvailable = false;
#else
inline constexpr bool kAvailable = true;
#endif
#define SKIP_WITHOUT_PEER() \
  if (!peer::kAvailable) GTEST_SKIP() << "read back by a Python peer, which runs on Linux only"

// Debian's interpreter, where python3-openpyxl is installed; PATH's python3 otherwise.
inline std::string python() {
  std::error_code ec;
  return std::filesystem::exists("/usr/bin/python3", ec) ? "/usr/bin/python3" : "python3";
}

// The script's standard output, or nullopt when it did not exit with 0.
#ifdef _WIN32
inline std::optional<std::string> run(const std::vector<std::string>&) { return std::nullopt; }
#else
inline std::optional<std::string> run(const std::vector<std::string>& args) {
  int fds[2];
  if (::pipe(fds) != 0) return std::nullopt;
  std::vector<std::string> argv{python()};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> argp;
  for (auto& a : argv) argp.push_back(a.data());
  argp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, argp[0], &actions, nullptr, argp.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (rc != 0) {
    ::close(fds[0]);
    return std::nullopt;
  }
  std::string out;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return out;
}
#endif

inline std::string script(const char* name) { return std::string(ORVANTA_TESTS_DIR) + "/peers/" + name; }

// The JSON a peer script prints about `file`; null when it failed.
inline Json read_with(const char* name, const std::filesystem::path& file) {
  auto out = run({script(name), file.string()});
  if (!out) return Json();
  return Json::parse(*out, nullptr, false);
}

}  // namespace peer
