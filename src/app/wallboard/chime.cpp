// Two bell-like notes synthesised into a mono 16-bit WAV at 22,050 Hz, all arithmetic in
// single precision.
#include "app/wallboard/chime.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr std::uint32_t kRate = 22050;

// Low byte first whatever the machine's own byte order, as WAV requires: 0x1234 goes out as 34 12.
void put16(std::vector<unsigned char>& out, std::uint16_t v) {
  out.push_back(static_cast<unsigned char>(v & 0xFF));
  out.push_back(static_cast<unsigned char>(v >> 8));
}
void put32(std::vector<unsigned char>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
}

void add_note(std::vector<std::int16_t>& samples, float frequency, float seconds) {
  // The fraction is dropped: 0.28 s gives 6,174 samples and 0.55 s gives 12,127 (from 12,127.5),
  // together the 18,301 reserved below.
  const auto n = static_cast<std::uint32_t>(seconds * static_cast<float>(kRate));
  const float w1 = frequency * 6.2831855f;   // 2πf
  const float w2 = frequency * 12.566371f;   // 4πf
  for (std::uint32_t k = 0; k < n; ++k) {
    float t = static_cast<float>(k) / static_cast<float>(kRate);
    // The second factor rises from 0 to about 0.98 in 10 ms, so a note starts without a click; the
    // first makes it die away.
    float envelope = std::exp(-6.0f * t) * (1.0f - std::exp(-400.0f * t));
    float wave = std::sin(w1 * t) + 0.3f * std::sin(w2 * t);
    float value = wave * envelope * 0.35f * 32767.0f;
    // With the wave within ±1.3 and the envelope below 1, values stay within about ±14,909. The
    // limits matter if the gains grow: converting a float outside the 16-bit range is undefined.
    if (value > 32767.0f) value = 32767.0f;
    if (value < -32768.0f) value = -32768.0f;
    samples.push_back(static_cast<std::int16_t>(value));  // cut toward zero
  }
}

}  // namespace

std::vector<unsigned char> build_chime_wav() {
  std::vector<std::int16_t> samples;
  samples.reserve(18301);
  add_note(samples, 1318.5f, 0.28f);
  add_note(samples, 1046.5f, 0.55f);
  const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<unsigned char> out;
  out.reserve(44 + data_bytes);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own first 8 bytes: 36 + 36,602 = 36,638.
  put32(out, 36 + data_bytes);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, kRate);
  put32(out, kRate * 2);
  put16(out, 2);
  put16(out, 16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  put32(out, data_bytes);
  for (auto s : samples) put16(out, static_cast<std::uint16_t>(s));
  return out;
}
