// The threads of this process, for tests that check a sound gave its output back: SDL names
// each open device's thread "SDLAudio…". Counted from /proc on Linux only; elsewhere
// `known` is false and the tests skip the count.
#pragma once
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace audio_threads {

#ifdef __linux__
constexpr bool known = true;
#else
constexpr bool known = false;
#endif

struct Count {
  int all = 0;
  int sdl_audio = 0;
};

inline Count now() {
  Count c;
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    if (!std::getline(comm, name)) continue;
    ++c.all;
    if (name.rfind("SDLAudio", 0) == 0) ++c.sdl_audio;
  }
  return c;
}

// Waits (up to a generous limit) until no device thread is left and the process has no
// more threads than `at_most_all`; true then, or where threads cannot be counted.
inline bool wait_until_gone(int at_most_all, double seconds = 60) {
  if (!known) return true;
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    Count c = now();
    if (c.sdl_audio == 0 && c.all <= at_most_all) return true;
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace audio_threads
