#include "app/wallboard/chime.h"

#include <cmath>
#include <cstdint>

namespace {
void put16(std::vector<unsigned char>& out, std::uint16_t v) {
  out.push_back(static_cast<unsigned char>(v & 0xFF));
  out.push_back(static_cast<unsigned char>(v >> 8));
}
void put32(std::vector<unsigned char>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
}
}  // namespace

std::vector<unsigned char> build_chime_wav() {
  // Two soft tones, each fading out.
  const std::uint32_t rate = 22050;
  const double tones[] = {880.0, 1318.5};
  const std::uint32_t per_tone = rate / 4;
  std::vector<std::int16_t> samples;
  for (double f : tones)
    for (std::uint32_t i = 0; i < per_tone; ++i) {
      double t = static_cast<double>(i) / rate;
      double env = std::exp(-6.0 * t);
      samples.push_back(static_cast<std::int16_t>(std::sin(2 * M_PI * f * t) * env * 9000.0));
    }
  std::uint32_t data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<unsigned char> out;
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  put32(out, 36 + data_bytes);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, rate);
  put32(out, rate * 2);
  put16(out, 2);
  put16(out, 16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  put32(out, data_bytes);
  for (auto s : samples) put16(out, static_cast<std::uint16_t>(s));
  return out;
}
