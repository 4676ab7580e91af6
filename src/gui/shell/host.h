// The application as the program's loop sees it: one object that runs a frame and says
// what it asks of the window, without the application's headers.
#pragma once
#include <functional>
#include <memory>

#include "app/shell/ui_requests.h"

struct App;

class AppHost {
 public:
  AppHost();  // builds the application record as start-up does
  ~AppHost();
  AppHost(const AppHost&) = delete;
  AppHost& operator=(const AppHost&) = delete;

  // How a worker wakes the loop.
  void set_waker(std::function<void()> wake);
  // One frame: results and timers, drawing, the drawing's actions, the demo step.
  void frame();
  UiRequests& ui();

 private:
  std::unique_ptr<App> app_;
};
