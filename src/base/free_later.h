// Frees a big value (a reply of 100,000 calls, the page made of it) on a thread of its
// own: freeing it takes tens of milliseconds, too long for the interface thread.
#pragma once
#include <memory>
#include <thread>
#include <type_traits>
#include <utility>

template <typename T>
void free_in_background(T&& value) {
  static_assert(!std::is_lvalue_reference_v<T>, "hand the value over with std::move");
  auto box = std::make_unique<std::decay_t<T>>(std::move(value));
  try {
    std::thread([b = std::move(box)]() mutable { b.reset(); }).detach();
  } catch (...) {
    // No thread: the lambda, and the value with it, has been freed here.
  }
}
