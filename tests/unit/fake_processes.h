// The process boundary replaced for a test: every child start is recorded and answered
// by the test's rule instead of the system; PowerShell exists when the test says so.
#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/platform.h"

struct FakeProcesses {
  struct Shared {
    std::mutex lock;
    std::vector<platform::ChildProcess> started;
    std::function<platform::ChildOutcome(const platform::ChildProcess&)> answer;
  };
  std::shared_ptr<Shared> shared = std::make_shared<Shared>();

  // `answer` decides each outcome; by default every child starts and exits with 0.
  explicit FakeProcesses(std::optional<std::filesystem::path> powershell = std::nullopt,
                         std::function<platform::ChildOutcome(const platform::ChildProcess&)> answer = {}) {
    shared->answer = answer ? std::move(answer) : [](const platform::ChildProcess&) {
      return platform::ChildOutcome{true, 0, ""};
    };
    std::weak_ptr<Shared> weak = shared;
    platform::set_process_launcher_for_tests(
        [weak](const platform::ChildProcess& c) {
          auto s = weak.lock();
          if (!s) return platform::ChildOutcome{false, 0, "gone"};
          std::lock_guard guard(s->lock);
          s->started.push_back(c);
          return s->answer(c);
        },
        std::move(powershell));
  }
  ~FakeProcesses() { platform::set_process_launcher_for_tests({}, std::nullopt); }
  FakeProcesses(const FakeProcesses&) = delete;
  FakeProcesses& operator=(const FakeProcesses&) = delete;

  // The document a child opens with the system's viewer, or none when it is no such child:
  // xdg-open with the path on Linux, the shell's open verb on the document on Windows.
  static std::optional<std::filesystem::path> opened_document(const platform::ChildProcess& c) {
#ifdef _WIN32
    if (c.args.empty()) return c.program;
#else
    if (c.program == "xdg-open" && c.args.size() == 1) return std::filesystem::path(c.args[0]);
#endif
    return std::nullopt;
  }

  std::vector<platform::ChildProcess> started() const {
    std::lock_guard guard(shared->lock);
    return shared->started;
  }
};
