// The WAVE reader: a header walk that trusts no size it has not checked against the
// bytes it has, and per-encoding loops that turn frames into float samples on demand.
#include "app/call_detail/wav_decoder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace {

const char* const kUnrecognised = "The format of the data has not been recognized.";
const char* const kNoStreams = "No streams were found by the decoder.";
const std::string kMalformedPrefix = "The stream contained malformed data and could not be decoded or demuxed: ";
const std::string kLimitPrefix = "A default or user-defined limit was reached while decoding or demuxing the stream: ";

constexpr std::uint32_t kMaxSampleRate = 768000;

constexpr std::uint16_t kTagPcm = 0x0001;
constexpr std::uint16_t kTagFloat = 0x0003;
constexpr std::uint16_t kTagALaw = 0x0006;
constexpr std::uint16_t kTagMuLaw = 0x0007;
constexpr std::uint16_t kTagExtensible = 0xFFFE;
// Bytes 4 to 15 of every KSDATAFORMAT_SUBTYPE_* GUID that stands for a format tag.
constexpr unsigned char kGuidTail[12] = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

std::uint16_t u16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t u32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::string malformed(const std::string& reason) { return kMalformedPrefix + reason; }

// A chunk id as printable text: hostile files may put anything there.
std::string chunk_name(const unsigned char* p) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += (p[i] >= 0x20 && p[i] < 0x7F) ? static_cast<char>(p[i]) : '?';
  return s;
}

struct FmtChunk {
  std::uint16_t tag = 0;
  std::uint16_t channels = 0;
  std::uint32_t rate = 0;
  std::uint16_t block_align = 0;
  std::uint16_t bits = 0;
  std::uint16_t valid_bits = 0;
};

// The fields of a fmt chunk, or why it cannot be one.
std::variant<FmtChunk, std::string> read_fmt(const unsigned char* p, std::uint32_t size) {
  if (size < 16) return malformed("the fmt chunk is " + std::to_string(size) + " bytes long; at least 16 are needed");
  FmtChunk f;
  f.tag = u16(p);
  f.channels = u16(p + 2);
  f.rate = u32(p + 4);
  f.block_align = u16(p + 12);
  f.bits = u16(p + 14);
  f.valid_bits = f.bits;
  if (f.tag != kTagExtensible) return f;
  if (size < 40)
    return malformed("the extensible fmt chunk is " + std::to_string(size) + " bytes long; at least 40 are needed");
  std::uint16_t extension = u16(p + 16);
  if (extension < 22)
    return malformed("the extensible fmt chunk has an extension of " + std::to_string(extension) +
                     " bytes; 22 are needed");
  f.valid_bits = u16(p + 18);
  if (std::memcmp(p + 28, kGuidTail, sizeof kGuidTail) != 0) return std::string(kUnrecognised);
  std::uint32_t sub = u32(p + 24);
  if (sub > 0xFFFF || sub == kTagExtensible) return std::string(kUnrecognised);
  f.tag = static_cast<std::uint16_t>(sub);
  if (f.bits % 8 != 0)
    return malformed("the extensible container of " + std::to_string(f.bits) + " bits is not a whole number of bytes");
  if (f.valid_bits == 0) f.valid_bits = f.bits;
  if (f.valid_bits > f.bits)
    return malformed(std::to_string(f.valid_bits) + " valid bits do not fit in a sample of " + std::to_string(f.bits) +
                     " bits");
  return f;
}

// The sample layout a checked fmt chunk describes.
std::variant<WavFormat, std::string> to_format(const FmtChunk& f, bool extensible) {
  // Other formats may fill the fields as they please (an MP3 declares 0 bits).
  if (f.tag != kTagPcm && f.tag != kTagFloat && f.tag != kTagALaw && f.tag != kTagMuLaw)
    return std::string(kUnrecognised);
  if (f.channels == 0) return malformed("the file declares no channels");
  if (f.rate == 0) return malformed("the file declares a sample rate of 0");
  if (f.bits == 0) return malformed("the file declares 0 bits per sample");
  WavFormat w;
  w.extensible = extensible;
  switch (f.tag) {
    case kTagPcm:
      if (f.bits > 32) return std::string(kUnrecognised);
      w.encoding = f.bits <= 8 ? WavEncoding::UnsignedInt : WavEncoding::SignedInt;
      w.bytes_per_sample = (f.bits + 7) / 8;
      break;
    case kTagFloat:
      if (f.bits != 32 && f.bits != 64) return std::string(kUnrecognised);
      w.encoding = WavEncoding::Float;
      w.bytes_per_sample = f.bits / 8;
      break;
    case kTagALaw:
    case kTagMuLaw:
      if (f.bits != 8) return std::string(kUnrecognised);
      w.encoding = f.tag == kTagALaw ? WavEncoding::ALaw : WavEncoding::MuLaw;
      w.bytes_per_sample = 1;
      break;
    default:
      return std::string(kUnrecognised);
  }
  std::uint64_t block = std::uint64_t{f.channels} * static_cast<std::uint64_t>(w.bytes_per_sample);
  if (f.block_align != block)
    return malformed("the block size is " + std::to_string(f.block_align) + " bytes, but " +
                     std::to_string(f.channels) + " channels of " + std::to_string(w.bytes_per_sample) +
                     " bytes need " + std::to_string(block));
  if (f.rate > kMaxSampleRate)
    return kLimitPrefix + "a sample rate of " + std::to_string(f.rate) + " Hz is above the limit of " +
           std::to_string(kMaxSampleRate) + " Hz";
  w.channels = f.channels;
  w.sample_rate = static_cast<int>(f.rate);
  return w;
}

// G.711 expansions to 16-bit linear values, as floats.
std::array<float, 256> make_alaw() {
  std::array<float, 256> t{};
  for (int i = 0; i < 256; ++i) {
    int a = i ^ 0x55;
    int exponent = (a >> 4) & 7;
    int mantissa = a & 0x0F;
    int magnitude = exponent == 0 ? (mantissa << 4) + 8 : ((mantissa << 4) + 0x108) << (exponent - 1);
    t[static_cast<std::size_t>(i)] = static_cast<float>((a & 0x80) ? magnitude : -magnitude) / 32768.0f;
  }
  return t;
}
std::array<float, 256> make_mulaw() {
  std::array<float, 256> t{};
  for (int i = 0; i < 256; ++i) {
    int u = ~i & 0xFF;
    int exponent = (u >> 4) & 7;
    int mantissa = u & 0x0F;
    int magnitude = ((mantissa << 3) + 0x84) << exponent;
    t[static_cast<std::size_t>(i)] = static_cast<float>((u & 0x80) ? 0x84 - magnitude : magnitude - 0x84) / 32768.0f;
  }
  return t;
}
const std::array<float, 256>& alaw_table() {
  static const std::array<float, 256> t = make_alaw();
  return t;
}
const std::array<float, 256>& mulaw_table() {
  static const std::array<float, 256> t = make_mulaw();
  return t;
}

float limited(float v) {
  if (v > 1.0f) return 1.0f;
  if (v < -1.0f) return -1.0f;
  return v == v ? v : 0.0f;  // NaN plays as silence
}

// Whether the bytes [from, end) are whole chunks, one after the other, to the end: each
// with an id of printable characters and a size that fits. Samples never look like that.
bool only_chunks_follow(const unsigned char* b, std::uint64_t from, std::uint64_t end) {
  if (from >= end) return false;  // nothing follows: the samples (none) are the last chunk
  std::uint64_t pos = from;
  while (pos < end) {
    if (end - pos < 8) return end - pos == 1;  // a pad byte may close the last one
    for (int i = 0; i < 4; ++i)
      if (b[pos + i] < 0x20 || b[pos + i] >= 0x7F) return false;
    std::uint64_t chunk_size = u32(b + pos + 4);
    if (chunk_size > end - pos - 8) return false;
    pos += 8 + chunk_size + (chunk_size & 1);
  }
  return true;
}

}  // namespace

WavSound::WavSound(SharedBytes bytes, std::size_t data_offset, WavFormat format)
    : bytes_(std::move(bytes)), data_offset_(data_offset), format_(format) {}

void WavSound::read(std::uint64_t first, std::size_t count, float* out) const {
  const auto channels = static_cast<std::size_t>(format_.channels);
  if (first >= format_.frames) first = format_.frames;
  std::size_t inside = static_cast<std::size_t>(std::min<std::uint64_t>(count, format_.frames - first));
  std::size_t n = inside * channels;
  const auto width = static_cast<std::size_t>(format_.bytes_per_sample);
  const unsigned char* p = bytes_->data() + data_offset_ + first * channels * width;
  switch (format_.encoding) {
    case WavEncoding::UnsignedInt:
      for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<float>(p[i] - 128) * (1.0f / 128.0f);
      break;
    case WavEncoding::SignedInt:
      if (width == 2) {
        for (std::size_t i = 0; i < n; ++i, p += 2)
          out[i] = static_cast<float>(static_cast<std::int16_t>(u16(p))) * (1.0f / 32768.0f);
      } else if (width == 3) {
        for (std::size_t i = 0; i < n; ++i, p += 3) {
          std::int32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
          v = (v ^ 0x800000) - 0x800000;
          out[i] = static_cast<float>(v) * (1.0f / 8388608.0f);
        }
      } else {
        for (std::size_t i = 0; i < n; ++i, p += 4)
          out[i] = static_cast<float>(static_cast<std::int32_t>(u32(p))) * (1.0f / 2147483648.0f);
      }
      break;
    case WavEncoding::Float:
      if (width == 4) {
        for (std::size_t i = 0; i < n; ++i, p += 4) {
          std::uint32_t bits = u32(p);
          float v;
          std::memcpy(&v, &bits, sizeof v);
          out[i] = limited(v);
        }
      } else {
        for (std::size_t i = 0; i < n; ++i, p += 8) {
          std::uint64_t bits = u32(p) | (static_cast<std::uint64_t>(u32(p + 4)) << 32);
          double v;
          std::memcpy(&v, &bits, sizeof v);
          out[i] = limited(static_cast<float>(v));
        }
      }
      break;
    case WavEncoding::ALaw:
    case WavEncoding::MuLaw: {
      const auto& table = format_.encoding == WavEncoding::ALaw ? alaw_table() : mulaw_table();
      for (std::size_t i = 0; i < n; ++i) out[i] = table[p[i]];
      break;
    }
  }
  std::fill(out + n, out + count * channels, 0.0f);
}

std::variant<std::unique_ptr<WavSound>, std::string> decode_wav(std::vector<unsigned char> bytes) {
  return decode_wav(std::make_shared<const std::vector<unsigned char>>(std::move(bytes)));
}

std::variant<std::unique_ptr<WavSound>, std::string> decode_wav(SharedBytes shared) {
  if (!shared) shared = std::make_shared<const std::vector<unsigned char>>();
  const std::vector<unsigned char>& bytes = *shared;
  const std::uint64_t size = bytes.size();
  const unsigned char* b = bytes.data();
  if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
    return std::string(kUnrecognised);
  // The RIFF size is not trusted either way: a recorder writing into a pipe leaves
  // 0xFFFFFFFF there, one still writing leaves 0 or the size of the header alone, and a file
  // cut short holds less than it says. The chunks end where the bytes end.
  const std::uint64_t end = size;

  std::optional<FmtChunk> fmt;
  bool extensible = false;
  std::optional<std::uint64_t> data_offset;
  std::uint64_t data_size = 0;
  std::uint64_t pos = 12;
  while (pos < end && !(fmt && data_offset)) {
    if (end - pos < 8) {
      if (end - pos == 1) break;  // the pad byte after the last chunk
      return malformed("the data ends inside the header of a chunk at byte " + std::to_string(pos));
    }
    const unsigned char* header = b + pos;
    std::uint64_t chunk_size = u32(header + 4);
    std::uint64_t body = pos + 8;
    std::uint64_t left = end - body;
    if (std::memcmp(header, "data", 4) == 0 && !data_offset) {
      // Samples to the end of the file: a size past it (cut short, or a placeholder such
      // as 0x7FFFF000), or 0xFFFFFFFF or 0 when no chunks follow the samples.
      bool placeholder = chunk_size == 0xFFFFFFFF || chunk_size == 0;
      data_offset = body;
      if (chunk_size > left || (placeholder && !only_chunks_follow(b, body, end))) {
        data_size = left;
        break;
      }
      data_size = chunk_size;
    } else if (chunk_size > left) {
      return malformed("the \"" + chunk_name(header) + "\" chunk at byte " + std::to_string(pos) + " declares " +
                       std::to_string(chunk_size) + " bytes, but only " + std::to_string(left) + " follow");
    } else if (std::memcmp(header, "fmt ", 4) == 0 && !fmt) {
      auto read = read_fmt(b + body, static_cast<std::uint32_t>(chunk_size));
      if (auto* text = std::get_if<std::string>(&read)) return std::move(*text);
      fmt = std::get<FmtChunk>(read);
      extensible = u16(b + body) == kTagExtensible;
    }
    pos = body + chunk_size + (chunk_size & 1);  // chunks of odd size are padded
  }
  if (!fmt) return malformed("the file has no fmt chunk");
  auto checked = to_format(*fmt, extensible);
  if (auto* text = std::get_if<std::string>(&checked)) return std::move(*text);
  WavFormat format = std::get<WavFormat>(checked);
  if (!data_offset) return std::string(kNoStreams);
  std::uint64_t block = static_cast<std::uint64_t>(format.channels) * static_cast<std::uint64_t>(format.bytes_per_sample);
  format.frames = data_size / block;  // a partial frame at the end is not played
  if (format.frames == 0) return std::string(kNoStreams);
  return std::make_unique<WavSound>(std::move(shared), static_cast<std::size_t>(*data_offset), format);
}
