// What the application-level network tests share: frames run until a condition holds (with
// a generous limit), logging in to the stand-in server, and a private settings folder.
#pragma once
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "app/app.h"
#include "app/dispatch.h"
#include "app/session/login.h"
#include "app/shell/frame.h"
#include "companion_process.h"

namespace nettest {

// Runs frames until `done` holds; false after 60 s. With `timers` a frame also starts what
// the clock asks for (the live polls, the dashboard refresh), as the window's frames do;
// without, it only applies the worker results.
template <class Pred>
bool frames_until(App& app, Pred done, bool timers = false) {
  using namespace std::chrono_literals;
  auto deadline = Clock::now() + 60s;
  while (Clock::now() < deadline) {
    if (timers)
      frame_begin(app, Clock::now());
    else
      poll_worker_results(app);
    if (done()) return true;
    std::this_thread::sleep_for(5ms);
  }
  return false;
}

// Logs `app` in to `server` as `user`, the server's certificate trusted; false when no
// answer came (a refusal is an answer: see session.logged_in and session.login_message).
inline bool log_in(App& app, const CompanionServer& server, const std::string& user, const std::string& password,
                   bool timers = false) {
  app.config.url = server.api_url();
  app.config.username = user;
  app.config.extra_pins = {server.fingerprint()};
  app.session.password = password;
  connect(app);
  return frames_until(app, [&] { return !app.session.connecting; }, timers);
}

// APPDATA points at a folder of this test's own while it lives.
struct Appdata {
  std::filesystem::path dir;
  Appdata() {
    static int n = 0;
    dir = std::filesystem::temp_directory_path() /
          ("orvanta_net_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
    std::filesystem::create_directories(dir);
    ::setenv("APPDATA", dir.c_str(), 1);
  }
  ~Appdata() {
    ::unsetenv("APPDATA");
    std::filesystem::remove_all(dir);
  }
  Appdata(const Appdata&) = delete;
  Appdata& operator=(const Appdata&) = delete;
};

}  // namespace nettest
