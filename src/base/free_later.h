// Frees a big value (a reply of 100,000 calls, the page made of it) on a thread of its
// own: freeing it takes tens of milliseconds, too long for the interface thread.
#pragma once
#include <memory>
#include <type_traits>
#include <utility>

#include "base/detached_thread.h"

template <typename T>
void free_in_background(T&& value) {
  static_assert(!std::is_lvalue_reference_v<T>, "hand the value over with std::move");
  auto box = std::make_unique<std::decay_t<T>>(std::move(value));
  // No thread: the value has been freed here.
  (void)start_detached_thread([b = std::move(box)]() mutable { b.reset(); });
}
