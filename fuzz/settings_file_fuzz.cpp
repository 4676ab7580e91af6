// libFuzzer target: any bytes as the text of the settings file. What the reader takes must
// be written back to the same settings, and the written text must read again to them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/shell/config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto config = deserialize_config(text);
  if (!config) return 0;
  std::string written = serialize_config(*config);
  auto again = deserialize_config(written);
  if (!again || !(*again == *config)) __builtin_trap();
  if (serialize_config(*again) != written) __builtin_trap();
  return 0;
}
