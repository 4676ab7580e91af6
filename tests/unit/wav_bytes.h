// Building WAVE files byte by byte for tests: chunks with any size field, fmt bodies of
// every kind, and a few sounds with known samples; and sox, the reader and writer the
// decoded samples are checked against.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace wav_bytes {

using Bytes = std::vector<unsigned char>;

// A file's bytes; none when it cannot be read.
inline Bytes read_file_bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

#ifdef _WIN32
inline constexpr const char* kNoSox = "sox runs on Linux only";
#else
inline constexpr const char* kNoSox = "sox is not installed (scripts/setup installs it)";
#endif

inline bool sox_present() {
#ifdef _WIN32
  return false;  // Wine starts no Linux programs
#else
  static const bool ok = std::system("sox --version >/dev/null 2>&1") == 0;
  return ok;
#endif
}

inline void put16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<unsigned char>(v & 0xFF));
  b.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}
inline void put32(Bytes& b, std::uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

struct Chunk {
  std::string id;
  Bytes body;
  std::optional<std::uint32_t> size;  // the size field, when it should lie
  bool pad = true;                    // the pad byte after a body of odd size
};

// "RIFF" + size + "WAVE" + the chunks; the RIFF size is the true one unless given.
inline Bytes riff(const std::vector<Chunk>& chunks, std::optional<std::uint32_t> riff_size = std::nullopt) {
  Bytes out = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  for (const auto& c : chunks) {
    out.insert(out.end(), c.id.begin(), c.id.end());
    put32(out, c.size ? *c.size : static_cast<std::uint32_t>(c.body.size()));
    out.insert(out.end(), c.body.begin(), c.body.end());
    if (c.pad && c.body.size() % 2) out.push_back(0);
  }
  std::uint32_t size = riff_size ? *riff_size : static_cast<std::uint32_t>(out.size() - 8);
  for (int i = 0; i < 4; ++i) out[4 + static_cast<std::size_t>(i)] = static_cast<unsigned char>((size >> (8 * i)) & 0xFF);
  return out;
}

inline Bytes fmt(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t block_align,
                 std::uint16_t bits) {
  Bytes b;
  put16(b, tag);
  put16(b, channels);
  put32(b, rate);
  put32(b, rate * block_align);
  put16(b, block_align);
  put16(b, bits);
  return b;
}

// WAVE_FORMAT_EXTENSIBLE with the sub-format GUID of `sub` (or one of no format tag).
inline Bytes fmt_extensible(std::uint16_t channels, std::uint32_t rate, std::uint16_t block_align, std::uint16_t bits,
                            std::uint16_t valid_bits, std::uint32_t sub, std::uint16_t extension = 22,
                            bool foreign_guid = false) {
  Bytes b = fmt(0xFFFE, channels, rate, block_align, bits);
  put16(b, extension);
  put16(b, valid_bits);
  put32(b, channels == 1 ? 0x4 : 0x3);
  put32(b, sub);
  const unsigned char tail[12] = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
  b.insert(b.end(), tail, tail + 12);
  if (foreign_guid) b.back() ^= 0xFF;
  return b;
}

// 16-bit samples, value(frame, channel) as given.
template <class F>
Bytes s16_samples(std::uint64_t frames, int channels, F value) {
  Bytes b;
  for (std::uint64_t f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c) put16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(value(f, c))));
  return b;
}

// A complete 16-bit PCM file.
template <class F>
Bytes s16_wav(std::uint64_t frames, int channels, std::uint32_t rate, F value) {
  auto ch = static_cast<std::uint16_t>(channels);
  return riff({{"fmt ", fmt(1, ch, rate, static_cast<std::uint16_t>(2 * ch), 16)},
               {"data", s16_samples(frames, channels, value)}});
}

// A sine of `hz` at half scale, every channel alike.
inline Bytes sine_wav(double seconds, std::uint32_t rate, int channels, double hz = 440.0) {
  auto frames = static_cast<std::uint64_t>(seconds * rate);
  return s16_wav(frames, channels, rate, [&](std::uint64_t f, int) {
    return static_cast<int>(std::lround(16383.0 * std::sin(2 * 3.141592653589793 * hz * static_cast<double>(f) / rate)));
  });
}

}  // namespace wav_bytes
