// How a worker asks the interface loop to run a frame. The window installs the real
// wake-up (an SDL user event); without one, waking does nothing.
#pragma once
#include <functional>
#include <memory>

class Waker {
 public:
  Waker() = default;
  explicit Waker(std::function<void()> fn) : fn_(std::make_shared<std::function<void()>>(std::move(fn))) {}
  void wake() const {
    if (fn_ && *fn_) (*fn_)();
  }

 private:
  std::shared_ptr<std::function<void()>> fn_;
};
