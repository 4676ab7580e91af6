// Runs tests/companion_server.py as a child process and reads its port and fingerprint.
#pragma once
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

// POSIX leaves this declaration to the program; posix_spawnp needs it to hand the child this
// process's environment.
extern char** environ;

namespace nettest {

// The constructor waits for the child's two lines and reports no failure itself, so callers check
// started() first. The object owns the process and the pipe, which is why it cannot be copied.
class CompanionServer {
 public:
  explicit CompanionServer(const std::string& demo_dir) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::string script = std::string(ORVANTA_TESTS_DIR) + "/companion_server.py";
    const char* argv[] = {"python3", script.c_str(), "--demo", demo_dir.c_str(), nullptr};
    if (posix_spawnp(&pid_, "python3", &actions, nullptr, const_cast<char* const*>(argv), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // The parent's write end is closed by now, so a child that exits early gives end of file here.
    out_ = fds[0];
    if (pid_ <= 0) return;
    // The order matters: lines that do not match are thrown away, so asking for the fingerprint
    // first would lose the port.
    std::string port = read_line_after("PORT ");
    fingerprint_ = read_line_after("FINGERPRINT ");
    if (!port.empty()) port_ = std::stoi(port);
  }
  ~CompanionServer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      // Waiting after the signal reaps the child, which would otherwise remain as a zombie.
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
    if (out_ >= 0) ::close(out_);
  }
  CompanionServer(const CompanionServer&) = delete;
  CompanionServer& operator=(const CompanionServer&) = delete;

  bool started() const { return port_ > 0 && fingerprint_.size() == 95; }
  int port() const { return port_; }
  const std::string& fingerprint() const { return fingerprint_; }
  std::string api_url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/orvanta-api"; }

 private:
  // One line of stdout that starts with `prefix`, waiting at most 20 s in all.
  std::string read_line_after(const std::string& prefix) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::string line;
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd p{out_, POLLIN, 0};
      // The short wait brings the loop back to its deadline check when the child stays silent.
      if (::poll(&p, 1, 200) <= 0) continue;
      char c;
      // Reading single bytes leaves whatever follows the line in the pipe for the next call.
      if (::read(out_, &c, 1) != 1) break;
      if (c != '\n') {
        line += c;
        continue;
      }
      if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
      line.clear();
    }
    return "";
  }

  pid_t pid_ = -1;
  int out_ = -1;
  int port_ = 0;
  std::string fingerprint_;
};

}  // namespace nettest
