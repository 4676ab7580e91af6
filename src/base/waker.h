// How a worker asks the interface loop to run a frame. The window installs the real
// wake-up (an SDL user event) once it exists; every copy of a waker made before then wakes
// through it too. Without one, waking does nothing.
#pragma once
#include <functional>
#include <memory>
#include <mutex>

class Waker {
 public:
  Waker() : slot_(std::make_shared<Slot>()) {}
  explicit Waker(std::function<void()> fn) : Waker() { set(std::move(fn)); }
  // Installs the wake-up for this waker and all its copies.
  void set(std::function<void()> fn) const {
    std::lock_guard lock(slot_->mutex);
    slot_->fn = std::move(fn);
  }
  void wake() const {
    std::lock_guard lock(slot_->mutex);
    if (slot_->fn) slot_->fn();
  }

 private:
  struct Slot {
    std::mutex mutex;
    std::function<void()> fn;
  };
  std::shared_ptr<Slot> slot_;
};
