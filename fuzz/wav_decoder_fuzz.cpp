// libFuzzer target: any bytes go through the WAVE reader; whatever it accepts is read
// frame by frame to the end, in growing steps, as the output device would pull it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/call_detail/wav_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto decoded = decode_wav(std::vector<unsigned char>(data, data + size));
  auto* sound = std::get_if<std::unique_ptr<WavSound>>(&decoded);
  if (!sound) return 0;
  const PcmSource& s = **sound;
  if (s.channels() < 1 || s.sample_rate() < 1 || s.frame_count() == 0) __builtin_trap();
  std::vector<float> out;
  std::uint64_t frame = 0;
  std::size_t step = 1;
  while (frame < s.frame_count()) {
    std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(step, s.frame_count() - frame));
    out.assign(n * static_cast<std::size_t>(s.channels()), 2.0f);
    s.read(frame, n, out.data());
    for (float v : out)
      if (!(v >= -1.0f && v <= 1.0f)) __builtin_trap();
    frame += n;
    step = step * 3 + 1;
  }
  return 0;
}
