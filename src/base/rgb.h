// A colour as a plain value, so the rules that pick colours need no drawing library.
#pragma once
#include <cstdint>

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};
