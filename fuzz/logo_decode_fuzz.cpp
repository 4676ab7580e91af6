// libFuzzer target: any bytes as a picked logo file (PNG, JPEG or anything else) and as the
// text of a stored logo (a data URL whose Base64 is decoded first). Whatever decodes is
// shrunk to fit and encoded again, as the picker does. No allocation may exceed 256 MB: the
// decoders' limits (the largest side, the file's end, their memory) hold whatever a header
// asks for. Run with leak checks: a refusal frees everything the decoder took.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/admin/logo.h"

namespace {
std::vector<std::string> extra_flags = {"-malloc_limit_mb=256"};
std::vector<char*> args;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  args.assign(*argv, *argv + *argc);
  for (auto& f : extra_flags) args.push_back(f.data());
  args.push_back(nullptr);
  *argc = static_cast<int>(args.size()) - 1;
  *argv = args.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto decoded = decode_image(bytes);
  if (auto* image = std::get_if<RgbaImage>(&decoded)) {
    if (image->width < 1 || image->height < 1 || image->width > IMAGE_MAX_SIDE || image->height > IMAGE_MAX_SIDE ||
        image->pixels.size() != static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) * 4)
      __builtin_trap();
    // Shrinking a picture of millions of pixels takes seconds: the picker's whole road only
    // for pictures of a logo's size.
    if (static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) <= 1024 * 1024) {
      LogoOutcome logo = logo_from_file_bytes(bytes);
      if (logo.ok && logo.text.rfind(LOGO_PREFIX, 0) != 0) __builtin_trap();
      if (logo.ok) {
        auto back = decode_logo_data_url(logo.text);
        if (!back || back->width > LOGO_MAX_WIDTH || back->height > LOGO_MAX_HEIGHT) __builtin_trap();
      }
    }
  }
  if (auto plain = decode_base64(bytes)) {
    auto image = decode_logo_data_url(std::string(LOGO_PREFIX) + std::string(bytes));
    if (image && image->pixels.size() != static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) * 4)
      __builtin_trap();
  }
  (void)decode_logo_data_url(bytes);
  return 0;
}
